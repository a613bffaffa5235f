/*
 * Keeps running totals of logged analytics events by name, and sorts ad impressions by comparing
 * their unit with the configured ids. The constructor replays the events the client holds, then
 * subscribes, and both routes end in Count. Totals grow until the destructor unsubscribes.
 */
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

// The subscribed lambda holds this, so it has to be removed before the object goes.
AnalyticsTally::~AnalyticsTally() {
    if (client_ && token_) client_->logged.Unsubscribe(token_);
}

void AnalyticsTally::Count(const oc::AnalyticsEvent& e) {
    ++events[e.name];
    if (e.name == AnalyticsEvents::kAdImpression) CountImpression(e, *settings_, ads);
}

void AnalyticsTally::CountImpression(const oc::AnalyticsEvent& e, const oc::ServiceSettings& settings,
                                     SessionReport::AdImpressions& ads) {
    // A parameter that is missing or not a string reads as empty; the view points into the event.
    auto text = [&e](std::string_view name) -> std::string_view {
        for (const auto& p : e.parameters)
            if (p.name == name)
                if (const auto* v = std::get_if<std::string>(&p.value)) return *v;
        return {};
    };
    // Counted without building a key once the key is known.
    auto bump = [](SessionReport::AdImpressions::Counts& counts, std::string_view key) {
        if (auto it = counts.find(key); it != counts.end()) ++it->second;
        else counts.emplace(std::string(key), 1);
    };
    // Banners count per unit, interstitial and rewarded ads per placement.
    const auto& a = settings.ads;
    const std::string_view unit = text("ad_unit_name"), placement = text("placement");
    // Tested first, so an event without a unit cannot match a format whose configured id is empty.
    if (unit.empty()) bump(ads.otherUnits, "(none)");
    else if (unit == a.bannerAdUnitId || unit == a.mrecAdUnitId) bump(ads.banner, unit);
    else if (unit == a.interstitialAdUnitId) bump(ads.interstitial, placement);
    else if (unit == a.rewardedAdUnitId || unit == a.rewardedInterstitialAdUnitId) bump(ads.rewarded, placement);
    else if (unit == a.appOpenAdUnitId) ++ads.appOpen;
    else bump(ads.otherUnits, unit);
}

}  // namespace overcity
