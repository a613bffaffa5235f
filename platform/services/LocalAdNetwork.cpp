/*
 * Plays the part of an ad mediation SDK inside the process, with fills, delays and revenue taken
 * from the settings. Requests check and change a Unit, then fill a PendingAnswer and Post it; the
 * scheduler later calls Run, which raises the events. A full-screen unit goes from Idle through
 * Loading, Ready and Showing back to Idle, and playing_ with showSerial_ tells which show is on.
 * An ad view instead loads again on a timer and pays once for each ad it shows.
 */
#include "platform/services/LocalAdNetwork.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/services/Services.h"

namespace oc {

namespace {
bool IsAdView(AdFormat f) { return f == AdFormat::Banner || f == AdFormat::MRec; }
bool IsRewarded(AdFormat f) { return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial; }
}  // namespace

// Negative delays become 0 because Post reads a negative delay as "next frame". The refresh time
// is kept as given, since ScheduleRefresh takes zero or less as no refresh.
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
    // The order matters when two formats share an id: the earlier entry keeps it. If the
    // interstitial and the banner have the same id, it serves interstitials, and banner requests
    // for it fail as invalid.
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
    shows_.Prepare(kRecentShows, [] { return ShowRecord{}; });
    placementText_.reserve(kPlacementText);
    placements_.reserve(kPlacements);
    // Answer records with room for the usual ids and placements, for the answers to come.
    constexpr std::size_t kPreparedAnswers = 16, kNameRoom = 32;
    freeAnswers_.reserve(kPreparedAnswers);
    for (std::size_t i = 0; i < kPreparedAnswers; ++i) {
        PendingAnswer& a = answers_.emplace_back();
        for (std::string* s : {&a.adUnitId, &a.info.adUnitIdentifier, &a.info.networkName, &a.info.placement})
            s->reserve(kNameRoom);
        // Pushed from the highest slot down, so that the first answer taken from the back is slot
        // 0.
        freeAnswers_.push_back(static_cast<std::uint32_t>(kPreparedAnswers - 1 - i));
    }
    for (std::string* s : {&playing_, &playingInfo_.adUnitIdentifier, &playingInfo_.networkName, &playingInfo_.placement,
                           &loadedInfo_.adUnitIdentifier, &loadedInfo_.networkName, &loadError_.message})
        s->reserve(kNameRoom);
}

// Adding an id again starts it afresh: state, request count and view settings are reset. A
// full-screen load still on its way then finds the unit Idle, and Answer drops it.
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

// Takes a free slot, or grows the list when none is left. A reused record still holds the info,
// error and flags of its former use; only the kind and the id are set here, so each caller must
// fill in whatever Run reads for that kind.
std::uint32_t LocalAdNetwork::NewAnswer(AnswerKind kind, std::string_view adUnitId) {
    std::uint32_t slot;
    if (freeAnswers_.empty()) {
        slot = static_cast<std::uint32_t>(answers_.size());
        answers_.emplace_back();
    } else {
        slot = freeAnswers_.back();
        freeAnswers_.pop_back();
    }
    PendingAnswer& a = answers_[slot];
    a.kind = kind;
    a.adUnitId.assign(adUnitId);
    return slot;
}

// A negative delay runs the answer in the next frame, which keeps events from being raised inside
// the call that caused them. Zero or more is counted in real time.
void LocalAdNetwork::Post(std::uint32_t answer, double seconds) {
    // Answers of a network that was replaced meanwhile are dropped.
    Engine& e = services_.engine();
    auto run = [this, answer] { Run(answer); };
    if (seconds < 0) services_.scheduler().AtFrame(e.time().frameCount() + 1, run, alive_);
    else services_.scheduler().AtRealTime(e.time().realTime() + seconds, run, alive_);
}

void LocalAdNetwork::Run(std::uint32_t answer) {
    // The record stays put while handlers post further answers; its slot is freed afterwards.
    PendingAnswer& a = answers_[answer];
    // Only the kinds that raise through ev need a format filled in; for the others it may be left
    // from the slot's former use.
    AdFormatEvents& ev = events(a.info.format);
    switch (a.kind) {
        case AnswerKind::Initialized:
            // Set before the event, so that handlers already find the network initialised.
            initialized_ = true;
            initializing_ = false;
            Initialized.Raise(SdkConfiguration{countryCode_});
            break;
        case AnswerKind::InvalidUnit: ev.LoadFailed.Raise(a.adUnitId, a.error); break;
        case AnswerKind::Load: Answer(a.adUnitId, a.filled, a.noNetwork); break;
        case AnswerKind::DisplayFailed: ev.DisplayFailed.Raise(a.adUnitId, a.error, a.info); break;
        case AnswerKind::Displayed:
            if (pausesApplication_) services_.engine().SetApplicationPaused(true);
            ev.Displayed.Raise(a.adUnitId, a.info);
            ev.RevenuePaid.Raise(a.adUnitId, a.info);
            break;
        case AnswerKind::Clicked: ev.Clicked.Raise(a.adUnitId, a.info); break;
        case AnswerKind::RevenuePaid: ev.RevenuePaid.Raise(a.adUnitId, a.info); break;
        case AnswerKind::Close: Close(a.serial, a.watched && watchToEnd_, a); break;
        // Each refresh books the next one, so the timer keeps going whether the view is visible or
        // hidden. While a load is still under way only the timer is renewed, so loads of one view
        // don't pile up.
        case AnswerKind::Refresh:
            if (Unit* u = Find(a.adUnitId); u && u->created) {
                if (!u->refreshing) {
                    ++u->loadRequests;
                    StartLoad(a.adUnitId, *u);
                }
                ScheduleRefresh(a.adUnitId);
            }
            break;
    }
    // Freed only after the handlers have returned. Any earlier, an answer they post could take
    // this slot and overwrite the id and info they are still reading.
    freeAnswers_.push_back(answer);
}

void LocalAdNetwork::Describe(AdInfo& info, std::string_view adUnitId, AdFormat format, std::string_view placement) const {
    info.adUnitIdentifier.assign(adUnitId);
    info.format = format;
    info.networkName.assign(networkName_);
    info.placement.assign(placement);
    info.revenue = Revenue(format);
}

double LocalAdNetwork::Revenue(AdFormat format) const { return revenue_[static_cast<int>(format)]; }

// Calls made while initialisation is pending or done are ignored, so Initialized is raised once. A
// missing key only logs a warning.
void LocalAdNetwork::Initialize() {
    if (initializing_ || initialized_) return;
    initializing_ = true;
    if (sdkKey_.empty()) Log::Warning("ads: no SDK key was set before initialising (setting ads.sdkKey)");
    Post(NewAnswer(AnswerKind::Initialized), initLatency_);
}

// The two ends are settled without drawing a random number. In between, a rate of 0.25 fills on a
// draw of 0.1 and not on 0.6.
bool LocalAdNetwork::DrawFill() {
    if (fillRate_ >= 1) return true;
    if (fillRate_ <= 0) return false;
    return services_.engine().random().Value() < static_cast<float>(fillRate_);
}

// Answers with LoadFailed on the format that was asked for, which may differ from the one the unit
// is configured with.
void LocalAdNetwork::FailInvalidUnit(AdFormat format, std::string_view adUnitId) {
    const std::uint32_t slot = NewAnswer(AnswerKind::InvalidUnit, adUnitId);
    PendingAnswer& a = answers_[slot];
    a.info.format = format;
    a.error.code = AdErrorCode::InvalidAdUnit;
    a.error.message = fmt::format("ad unit \"{}\" is not a configured {} unit", adUnitId, AdFormatName(format));
    Post(slot);
}

void LocalAdNetwork::Load(AdFormat format, std::string_view adUnitId) {
    Unit* u = Find(adUnitId);
    if (!u || u->format != format || IsAdView(format)) {
        FailInvalidUnit(format, adUnitId);
        return;
    }
    // Counted even when the next line ignores the request. An ignored request gets no answer of
    // its own: a unit that is already Ready raises no second Loaded.
    ++u->loadRequests;
    if (u->state != State::Idle) return;  // already loading, loaded or playing
    StartLoad(adUnitId, *u);
}

void LocalAdNetwork::StartLoad(std::string_view adUnitId, Unit& unit) {
    // An ad view that is being refreshed stays Ready, so its present ad still counts as shown and
    // can be clicked. The refreshing flag marks the load instead.
    unit.state = unit.state == State::Ready && IsAdView(unit.format) ? State::Ready : State::Loading;
    if (IsAdView(unit.format)) unit.refreshing = true;
    // The outcome is settled now and only told after the latency; a connection lost in between
    // does not change it.
    const bool noNetwork = !services_.network().IsReachable();
    const bool filled = !noNetwork && DrawFill();
    const std::uint32_t slot = NewAnswer(AnswerKind::Load, adUnitId);
    answers_[slot].filled = filled;
    answers_[slot].noNetwork = noNetwork;
    Post(slot, loadLatency_);
}

void LocalAdNetwork::Answer(const std::string& adUnitId, bool filled, bool noNetwork) {
    Unit* u = Find(adUnitId);
    if (!u) return;
    const AdFormat format = u->format;
    if (IsAdView(format)) {
        u->refreshing = false;
        if (filled) {
            u->state = State::Ready;
            // A new ad is a new impression to pay for. A failed refresh leaves the flag alone, so
            // the old ad is not paid twice.
            u->impressionPaid = false;
        } else if (u->state == State::Loading) {
            u->state = State::Idle;  // a failed refresh keeps the ad on display
        }
    } else {
        if (u->state != State::Loading) return;  // re-assigned meanwhile
        u->state = filled ? State::Ready : State::Idle;
    }
    if (filled) {
        Describe(loadedInfo_, adUnitId, format, {});
        events(format).Loaded.Raise(adUnitId, loadedInfo_);
        // Looked up again because Loaded handlers may have changed the unit. A view shown before
        // its ad arrived is paid here, as ShowAdView found nothing Ready to pay for.
        if (Unit* again = Find(adUnitId); again && IsAdView(format) && again->visible) PayImpression(adUnitId, *again);
    } else {
        loadError_.code = noNetwork ? AdErrorCode::NoNetwork : AdErrorCode::NoFill;
        loadError_.message = noNetwork ? "no network connection" : "no fill";
        events(format).LoadFailed.Raise(adUnitId, loadError_);
    }
}

bool LocalAdNetwork::IsReady(AdFormat format, std::string_view adUnitId) const {
    const Unit* u = Find(adUnitId);
    return u && u->format == format && !IsAdView(format) && u->state == State::Ready;
}

// Gives back a view that outlives the caller's text, storing each distinct placement once.
std::string_view LocalAdNetwork::KeepPlacement(std::string_view placement) {
    for (std::string_view known : placements_)
        if (known == placement) return known;
    std::string_view kept;
    // Appends only within the reserved capacity: growing the string would move its text and leave
    // the earlier views dangling. With 95 of 100 characters used, a placement of 10 goes to
    // longPlacements_ instead, whose strings must stay where they are.
    if (placementText_.size() + placement.size() <= placementText_.capacity()) {
        const std::size_t at = placementText_.size();
        placementText_.append(placement);
        kept = std::string_view(placementText_).substr(at, placement.size());
    } else {
        kept = longPlacements_.emplace_back(placement);
    }
    placements_.push_back(kept);
    return kept;
}

void LocalAdNetwork::Show(AdFormat format, std::string_view adUnitId, std::string_view placement) {
    Unit* u = Find(adUnitId);
    AdErrorCode error = AdErrorCode::None;
    // The first match decides the error. An unknown unit is invalid even while an ad plays, and
    // showing the playing unit again reports the playing ad rather than a missing one.
    if (!u || u->format != format || IsAdView(format)) error = AdErrorCode::InvalidAdUnit;
    else if (!playing_.empty()) error = AdErrorCode::FullscreenAdAlreadyShowing;
    else if (u->state != State::Ready) error = AdErrorCode::AdNotReady;
    if (error != AdErrorCode::None) {
        const std::uint32_t slot = NewAnswer(AnswerKind::DisplayFailed, adUnitId);
        PendingAnswer& a = answers_[slot];
        Describe(a.info, adUnitId, format, placement);
        a.error.code = error;
        a.error.message = AdErrorCodeName(error);
        Post(slot);
        return;
    }
    u->state = State::Showing;
    // Set at once, not when Displayed is raised, so a second Show in the same frame is already
    // refused.
    playing_.assign(adUnitId);
    Describe(playingInfo_, adUnitId, format, placement);
    const std::uint64_t serial = ++showSerial_;
    // The id comes from the map's key and the placement from KeepPlacement, because the caller's
    // views need not last beyond this call.
    shows_.Push(kRecentShows, [] { return ShowRecord{}; }) = {format, units_.find(adUnitId)->first, KeepPlacement(placement)};
    const std::uint32_t displayed = NewAnswer(AnswerKind::Displayed, adUnitId);
    answers_[displayed].info = playingInfo_;
    Post(displayed);
    const std::uint32_t close = NewAnswer(AnswerKind::Close);
    // The serial ties this close to its own show. If show 3 is skipped and show 4 has begun, the
    // timed close of 3 no longer matches and does nothing.
    answers_[close].serial = serial;
    answers_[close].watched = true;  // unless the player skips, as the network's setting says
    Post(close, showSeconds_);
}

// Closes the ad through the same path as its timer, but as not watched, so a rewarded ad gives no
// reward. The timed close still arrives later and is ignored.
void LocalAdNetwork::SkipCurrentAd() {
    if (playing_.empty()) return;
    const std::uint32_t slot = NewAnswer(AnswerKind::Close);
    answers_[slot].serial = showSerial_;
    answers_[slot].watched = false;
    Post(slot);
}

void LocalAdNetwork::Close(std::uint64_t showSerial, bool watched, PendingAnswer& record) {
    if (playing_.empty() || showSerial != showSerial_) return;  // already closed
    // The record keeps the closing ad: the handlers may start the next one.
    record.adUnitId.assign(playing_);
    // Cleared before the events are raised, so that a handler can show another ad straight away.
    // That Show overwrites playing_ and playingInfo_, hence the copies in the record.
    playing_.clear();
    record.info = playingInfo_;
    const std::string& id = record.adUnitId;
    const AdInfo& info = record.info;
    // A shown ad is used up: the unit needs another Load before it can be shown again.
    if (Unit* u = Find(id); u && u->state == State::Showing) u->state = State::Idle;
    if (pausesApplication_) services_.engine().SetApplicationPaused(false);
    // The reward comes before Hidden, and only when the ad was watched and the settings have ads
    // watched to the end.
    if (watched && IsRewarded(info.format)) events(info.format).RewardReceived.Raise(id, AdReward{"reward", 1}, info);
    events(info.format).Hidden.Raise(id, info);
}

void LocalAdNetwork::Click(std::string_view adUnitId) {
    const Unit* u = Find(adUnitId);
    if (!u) return;
    // A full-screen ad can be clicked only while it plays, and an ad view only while it is visible
    // with an ad loaded. Other clicks raise nothing. The playing ad's info carries its placement;
    // a view has none.
    const bool playing = adUnitId == playing_;
    if (!playing && !(IsAdView(u->format) && u->visible && u->state == State::Ready)) return;
    const std::uint32_t slot = NewAnswer(AnswerKind::Clicked, adUnitId);
    if (playing) answers_[slot].info = playingInfo_;
    else Describe(answers_[slot].info, adUnitId, u->format, {});
    Post(slot);
}

// Includes requests ignored by Load and the timed refreshes of ad views; an unknown unit gives 0.
int LocalAdNetwork::LoadRequests(std::string_view adUnitId) const {
    const Unit* u = Find(adUnitId);
    return u ? u->loadRequests : 0;
}

// --- banners and medium rectangles ---

void LocalAdNetwork::CreateAdView(AdFormat format, std::string_view adUnitId, AdViewPosition position) {
    Unit* u = Find(adUnitId);
    if (!u || u->format != format || !IsAdView(format)) {
        FailInvalidUnit(format, adUnitId);
        return;
    }
    u->position = position;
    // Creating a view again only moves it. Going on would start a second refresh timer beside the
    // first.
    if (u->created) return;
    u->created = true;
    ++u->loadRequests;
    StartLoad(adUnitId, *u);
    ScheduleRefresh(adUnitId);
}

void LocalAdNetwork::ScheduleRefresh(std::string_view adUnitId) {
    if (refreshSeconds_ <= 0) return;
    Post(NewAnswer(AnswerKind::Refresh, adUnitId), refreshSeconds_);
}

void LocalAdNetwork::PayImpression(std::string_view adUnitId, Unit& unit) {
    // Pays once per loaded ad: hiding and showing the same ad again raises no further revenue
    // until a refresh fills. Without an ad there is nothing to pay for yet.
    if (unit.impressionPaid || unit.state != State::Ready) return;
    unit.impressionPaid = true;
    const std::uint32_t slot = NewAnswer(AnswerKind::RevenuePaid, adUnitId);
    Describe(answers_[slot].info, adUnitId, unit.format, {});
    Post(slot);
}

// The colour is kept on the unit, so it can be set before the view is created.
void LocalAdNetwork::SetAdViewBackgroundColor(std::string_view adUnitId, Color color) {
    if (Unit* u = Find(adUnitId)) u->background = color;
}

void LocalAdNetwork::ShowAdView(std::string_view adUnitId) {
    Unit* u = Find(adUnitId);
    if (!u || !IsAdView(u->format) || !u->created) return;
    u->visible = true;
    PayImpression(adUnitId, *u);
}

// Only visibility changes: refreshes go on, and an ad that arrives while hidden is paid for at the
// next ShowAdView.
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
