#include "apps/runner/AnalyticsTally.h"

#include <variant>

#include "game/services/AnalyticsEvents.h"
#include "platform/services/LocalAnalyticsClient.h"
#include "platform/services/Services.h"

namespace overcity {

AnalyticsTally::AnalyticsTally() {
    if (!oc::Services::HaveInstance()) return;
    client_ = oc::Services::Instance().localAnalytics();
    settings_ = &oc::Services::Instance().settings();
    if (!client_) return;
    for (const auto& e : client_->events()) Count(e);
    token_ = client_->logged.Subscribe([this](const oc::AnalyticsEvent& e) { Count(e); });
}

AnalyticsTally::~AnalyticsTally() {
    if (client_ && token_) client_->logged.Unsubscribe(token_);
}

void AnalyticsTally::Count(const oc::AnalyticsEvent& e) {
    ++events[e.name];
    if (e.name == AnalyticsEvents::kAdImpression) CountImpression(e, *settings_, ads);
}

void AnalyticsTally::CountImpression(const oc::AnalyticsEvent& e, const oc::ServiceSettings& settings,
                                     SessionReport::AdImpressions& ads) {
    auto text = [&e](const char* name) {
        for (const auto& p : e.parameters)
            if (p.name == name)
                if (const auto* v = std::get_if<std::string>(&p.value)) return *v;
        return std::string();
    };
    const auto& a = settings.ads;
    const std::string unit = text("ad_unit_name"), placement = text("placement");
    if (unit.empty()) ++ads.otherUnits["(none)"];
    else if (unit == a.bannerAdUnitId || unit == a.mrecAdUnitId) ++ads.banner[unit];
    else if (unit == a.interstitialAdUnitId) ++ads.interstitial[placement];
    else if (unit == a.rewardedAdUnitId || unit == a.rewardedInterstitialAdUnitId) ++ads.rewarded[placement];
    else if (unit == a.appOpenAdUnitId) ++ads.appOpen;
    else ++ads.otherUnits[unit];
}

}  // namespace overcity
