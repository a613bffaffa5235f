#include "platform/services/LocalAdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/services/Services.h"

namespace oc {

namespace {
bool IsAdView(AdFormat f) { return f == AdFormat::Banner || f == AdFormat::MRec; }
bool IsRewarded(AdFormat f) { return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial; }
}  // namespace

LocalAdNetwork::LocalAdNetwork(Services& services, const ServiceSettings::Ads& settings)
    : services_(services),
      countryCode_(settings.countryCode),
      networkName_(settings.networkName),
      fillRate_(settings.fillRate),
      loadLatency_(settings.loadLatencySeconds < 0 ? 0 : settings.loadLatencySeconds),
      initLatency_(settings.initLatencySeconds < 0 ? 0 : settings.initLatencySeconds),
      showSeconds_(settings.showSeconds < 0 ? 0 : settings.showSeconds),
      refreshSeconds_(settings.bannerRefreshSeconds),
      watchToEnd_(settings.watchToEnd),
      pausesApplication_(settings.showPausesApplication) {
    SetRevenue(AdFormat::Interstitial, settings.interstitialRevenue);
    SetRevenue(AdFormat::Rewarded, settings.rewardedRevenue);
    SetRevenue(AdFormat::RewardedInterstitial, settings.rewardedRevenue);
    SetRevenue(AdFormat::AppOpen, settings.appOpenRevenue);
    SetRevenue(AdFormat::Banner, settings.bannerRevenue);
    SetRevenue(AdFormat::MRec, settings.bannerRevenue);
    const std::pair<AdFormat, const std::string*> configured[] = {
        {AdFormat::AppOpen, &settings.appOpenAdUnitId},
        {AdFormat::Interstitial, &settings.interstitialAdUnitId},
        {AdFormat::Rewarded, &settings.rewardedAdUnitId},
        {AdFormat::Banner, &settings.bannerAdUnitId},
        {AdFormat::RewardedInterstitial, &settings.rewardedInterstitialAdUnitId},
        {AdFormat::MRec, &settings.mrecAdUnitId},
    };
    for (const auto& [format, id] : configured) {
        if (id->empty()) continue;  // not configured: never fills
        if (units_.count(*id)) {
            Log::Error("service settings: ad unit \"{}\" is configured for both {} and {}; it serves {} only", *id,
                       AdFormatName(units_[*id].format), AdFormatName(format), AdFormatName(units_[*id].format));
            continue;
        }
        units_[*id].format = format;
    }
}

void LocalAdNetwork::AddAdUnit(AdFormat format, std::string adUnitId) {
    if (adUnitId.empty()) return;
    Unit& u = units_[std::move(adUnitId)];
    u = Unit{};
    u.format = format;
}

LocalAdNetwork::Unit* LocalAdNetwork::Find(std::string_view adUnitId) {
    auto it = units_.find(adUnitId);
    return it == units_.end() ? nullptr : &it->second;
}

const LocalAdNetwork::Unit* LocalAdNetwork::Find(std::string_view adUnitId) const {
    auto it = units_.find(adUnitId);
    return it == units_.end() ? nullptr : &it->second;
}

void LocalAdNetwork::Later(std::function<void()> action, double seconds) {
    std::weak_ptr<char> alive = alive_;
    auto guarded = [alive, action = std::move(action)] {
        if (alive.lock()) action();
    };
    Engine& e = services_.engine();
    if (seconds < 0) services_.scheduler().AtFrame(e.time().frameCount() + 1, std::move(guarded));
    else services_.scheduler().AtRealTime(e.time().realTime() + seconds, std::move(guarded));
}

AdInfo LocalAdNetwork::Info(const std::string& adUnitId, AdFormat format, std::string_view placement) const {
    return AdInfo{adUnitId, format, networkName_, std::string(placement), Revenue(format)};
}

double LocalAdNetwork::Revenue(AdFormat format) const { return revenue_[static_cast<int>(format)]; }

void LocalAdNetwork::Initialize() {
    if (initializing_ || initialized_) return;
    initializing_ = true;
    if (sdkKey_.empty()) Log::Warning("ads: no SDK key was set before initialising (setting ads.sdkKey)");
    Later(
        [this] {
            initialized_ = true;
            initializing_ = false;
            Initialized.Raise(SdkConfiguration{countryCode_});
        },
        initLatency_);
}

bool LocalAdNetwork::DrawFill() {
    if (fillRate_ >= 1) return true;
    if (fillRate_ <= 0) return false;
    return services_.engine().random().Value() < static_cast<float>(fillRate_);
}

void LocalAdNetwork::Load(AdFormat format, std::string_view adUnitId) {
    Unit* u = Find(adUnitId);
    std::string id(adUnitId);
    if (!u || u->format != format || IsAdView(format)) {
        Later([this, id, format] {
            events(format).LoadFailed.Raise(id, AdError{AdErrorCode::InvalidAdUnit,
                                                        "ad unit \"" + id + "\" is not a configured " +
                                                            AdFormatName(format) + " unit"});
        });
        return;
    }
    ++u->loadRequests;
    if (u->state != State::Idle) return;  // already loading, loaded or playing
    StartLoad(id, *u);
}

void LocalAdNetwork::StartLoad(const std::string& adUnitId, Unit& unit) {
    unit.state = unit.state == State::Ready && IsAdView(unit.format) ? State::Ready : State::Loading;
    if (IsAdView(unit.format)) unit.refreshing = true;
    const bool noNetwork = !services_.network().IsReachable();
    const bool filled = !noNetwork && DrawFill();
    Later([this, adUnitId, filled, noNetwork] { Answer(adUnitId, filled, noNetwork); }, loadLatency_);
}

void LocalAdNetwork::Answer(const std::string& adUnitId, bool filled, bool noNetwork) {
    Unit* u = Find(adUnitId);
    if (!u) return;
    const AdFormat format = u->format;
    if (IsAdView(format)) {
        u->refreshing = false;
        if (filled) {
            u->state = State::Ready;
            u->impressionPaid = false;
        } else if (u->state == State::Loading) {
            u->state = State::Idle;  // a failed refresh keeps the ad on display
        }
    } else {
        if (u->state != State::Loading) return;  // re-assigned meanwhile
        u->state = filled ? State::Ready : State::Idle;
    }
    if (filled) {
        events(format).Loaded.Raise(adUnitId, Info(adUnitId, format, {}));
        if (Unit* again = Find(adUnitId); again && IsAdView(format) && again->visible) PayImpression(adUnitId, *again);
    } else {
        events(format).LoadFailed.Raise(adUnitId, noNetwork ? AdError{AdErrorCode::NoNetwork, "no network connection"}
                                                            : AdError{AdErrorCode::NoFill, "no fill"});
    }
}

bool LocalAdNetwork::IsReady(AdFormat format, std::string_view adUnitId) const {
    const Unit* u = Find(adUnitId);
    return u && u->format == format && !IsAdView(format) && u->state == State::Ready;
}

void LocalAdNetwork::Show(AdFormat format, std::string_view adUnitId, std::string_view placement) {
    std::string id(adUnitId);
    AdInfo info = Info(id, format, placement);
    Unit* u = Find(adUnitId);
    AdErrorCode error = AdErrorCode::None;
    if (!u || u->format != format || IsAdView(format)) error = AdErrorCode::InvalidAdUnit;
    else if (!playing_.empty()) error = AdErrorCode::FullscreenAdAlreadyShowing;
    else if (u->state != State::Ready) error = AdErrorCode::AdNotReady;
    if (error != AdErrorCode::None) {
        Later([this, id, info, error] {
            events(info.format).DisplayFailed.Raise(id, AdError{error, AdErrorCodeName(error)}, info);
        });
        return;
    }
    u->state = State::Showing;
    playing_ = id;
    playingInfo_ = info;
    const std::uint64_t serial = ++showSerial_;
    shows_.push_back({format, id, std::string(placement)});
    if (shows_.size() > kRecentShows) shows_.pop_front();
    Later([this, id, info] {
        if (pausesApplication_) services_.engine().SetApplicationPaused(true);
        events(info.format).Displayed.Raise(id, info);
        events(info.format).RevenuePaid.Raise(id, info);
    });
    Later([this, serial] { Close(serial, watchToEnd_); }, showSeconds_);
}

void LocalAdNetwork::SkipCurrentAd() {
    if (playing_.empty()) return;
    const std::uint64_t serial = showSerial_;
    Later([this, serial] { Close(serial, false); });
}

void LocalAdNetwork::Close(std::uint64_t showSerial, bool watched) {
    if (playing_.empty() || showSerial != showSerial_) return;  // already closed
    const std::string id = std::exchange(playing_, {});
    const AdInfo info = playingInfo_;
    if (Unit* u = Find(id); u && u->state == State::Showing) u->state = State::Idle;
    if (pausesApplication_) services_.engine().SetApplicationPaused(false);
    if (watched && IsRewarded(info.format)) events(info.format).RewardReceived.Raise(id, AdReward{"reward", 1}, info);
    events(info.format).Hidden.Raise(id, info);
}

void LocalAdNetwork::Click(std::string_view adUnitId) {
    std::string id(adUnitId);
    const Unit* u = Find(adUnitId);
    if (!u) return;
    AdInfo info;
    if (id == playing_) info = playingInfo_;
    else if (IsAdView(u->format) && u->visible && u->state == State::Ready) info = Info(id, u->format, {});
    else return;
    Later([this, id, info] { events(info.format).Clicked.Raise(id, info); });
}

int LocalAdNetwork::LoadRequests(std::string_view adUnitId) const {
    const Unit* u = Find(adUnitId);
    return u ? u->loadRequests : 0;
}

// --- banners and medium rectangles ---

void LocalAdNetwork::CreateAdView(AdFormat format, std::string_view adUnitId, AdViewPosition position) {
    std::string id(adUnitId);
    Unit* u = Find(adUnitId);
    if (!u || u->format != format || !IsAdView(format)) {
        Later([this, id, format] {
            events(format).LoadFailed.Raise(id, AdError{AdErrorCode::InvalidAdUnit,
                                                        "ad unit \"" + id + "\" is not a configured " +
                                                            AdFormatName(format) + " unit"});
        });
        return;
    }
    u->position = position;
    if (u->created) return;
    u->created = true;
    ++u->loadRequests;
    StartLoad(id, *u);
    ScheduleRefresh(id);
}

void LocalAdNetwork::ScheduleRefresh(const std::string& adUnitId) {
    if (refreshSeconds_ <= 0) return;
    Later(
        [this, adUnitId] {
            Unit* u = Find(adUnitId);
            if (!u || !u->created) return;
            if (!u->refreshing) {
                ++u->loadRequests;
                StartLoad(adUnitId, *u);
            }
            ScheduleRefresh(adUnitId);
        },
        refreshSeconds_);
}

void LocalAdNetwork::PayImpression(const std::string& adUnitId, Unit& unit) {
    if (unit.impressionPaid || unit.state != State::Ready) return;
    unit.impressionPaid = true;
    const AdInfo info = Info(adUnitId, unit.format, {});
    Later([this, adUnitId, info] { events(info.format).RevenuePaid.Raise(adUnitId, info); });
}

void LocalAdNetwork::SetAdViewBackgroundColor(std::string_view adUnitId, Color color) {
    if (Unit* u = Find(adUnitId)) u->background = color;
}

void LocalAdNetwork::ShowAdView(std::string_view adUnitId) {
    Unit* u = Find(adUnitId);
    if (!u || !IsAdView(u->format) || !u->created) return;
    u->visible = true;
    PayImpression(std::string(adUnitId), *u);
}

void LocalAdNetwork::HideAdView(std::string_view adUnitId) {
    if (Unit* u = Find(adUnitId)) u->visible = false;
}

bool LocalAdNetwork::IsAdViewVisible(std::string_view adUnitId) const {
    const Unit* u = Find(adUnitId);
    return u && u->visible;
}

Color LocalAdNetwork::AdViewBackgroundColor(std::string_view adUnitId) const {
    const Unit* u = Find(adUnitId);
    return u ? u->background : Color{0, 0, 0, 1};
}

}  // namespace oc
