#pragma once
// LocalAdNetwork: the ad mediation SDK with a local network behind it.
//
// It serves the ad units configured in the settings, each for its own format; any other unit
// fails to load with InvalidAdUnit. A load asks the network for an ad: whether it fills is
// drawn from the engine's Random (only when the fill rate is strictly between 0 and 1) when
// the load is requested, and the answer arrives loadLatencySeconds of real time later. A load
// while the network is unreachable fails with NoNetwork. Loads do not wait for initialisation;
// a load while the unit is loading, loaded or playing asks nothing new.
//
// A full-screen ad "plays" for showSeconds of real time; while it plays the application is
// in the background (OnApplicationPause), as on a phone, when showPausesApplication is set.
// It then closes: watched to the end (a rewarded format pays RewardReceived first) or skipped.
// Real time is the engine's clock, so runs repeat exactly.

#include <deque>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KeptRing.h"
#include "platform/services/IAdMediationSdk.h"
#include "platform/services/ServiceSettings.h"

namespace oc {

class Services;

class LocalAdNetwork : public IAdMediationSdk {
public:
    LocalAdNetwork(Services& services, const ServiceSettings::Ads& settings);

    void SetUserId(std::string_view userId) override { userId_ = userId; }
    void SetSdkKey(std::string_view sdkKey) override { sdkKey_ = sdkKey; }
    void SetUserConsent(bool consent) override { consent_ = consent; }
    bool UserConsent() const override { return consent_; }
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    SdkConfiguration Configuration() const override { return {countryCode_}; }

    void Load(AdFormat format, std::string_view adUnitId) override;
    bool IsReady(AdFormat format, std::string_view adUnitId) const override;
    void Show(AdFormat format, std::string_view adUnitId, std::string_view placement) override;

    void CreateAdView(AdFormat format, std::string_view adUnitId, AdViewPosition position) override;
    void SetAdViewBackgroundColor(std::string_view adUnitId, Color color) override;
    void ShowAdView(std::string_view adUnitId) override;
    void HideAdView(std::string_view adUnitId) override;

    // --- the network's knobs and what it saw, for tests and the session runner ---
    void SetFillRate(double rate) { fillRate_ = rate; }
    void SetLoadLatencySeconds(double s) { loadLatency_ = s < 0 ? 0 : s; }
    void SetShowSeconds(double s) { showSeconds_ = s < 0 ? 0 : s; }
    void SetWatchToEnd(bool watch) { watchToEnd_ = watch; }
    void SetShowPausesApplication(bool pauses) { pausesApplication_ = pauses; }
    // US dollars each impression of the format pays.
    void SetRevenue(AdFormat format, double usd) { revenue_[static_cast<int>(format)] = usd; }
    // Adds (or re-assigns) a unit the network serves.
    void AddAdUnit(AdFormat format, std::string adUnitId);
    // The player closes the playing full-screen ad now, before its end: no reward.
    void SkipCurrentAd();
    // The player taps the playing full-screen ad or a visible banner.
    void Click(std::string_view adUnitId);

    // The names point into the network's own lists of units and placements, which keep
    // every name they were given.
    struct ShowRecord {
        AdFormat format = AdFormat::Interstitial;
        std::string_view adUnitId, placement;
    };
    // The most recent kRecentShows, oldest first (records made with the network).
    static constexpr std::size_t kRecentShows = 1000;
    const KeptRing<ShowRecord>& shows() const { return shows_; }
    int LoadRequests(std::string_view adUnitId) const;
    bool IsShowingFullscreenAd() const { return !playing_.empty(); }
    bool IsAdViewVisible(std::string_view adUnitId) const;
    Color AdViewBackgroundColor(std::string_view adUnitId) const;
    const std::string& userId() const { return userId_; }
    const std::string& sdkKey() const { return sdkKey_; }

private:
    enum class State { Idle, Loading, Ready, Showing };
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        State state = State::Idle;
        int loadRequests = 0;
        // ad views
        bool created = false, visible = false, impressionPaid = false, refreshing = false;
        AdViewPosition position = AdViewPosition::BottomCenter;
        Color background{0, 0, 0, 1};
    };

    // An answer waiting in the scheduler. The records are kept and reused, so an answer
    // allocates nothing once the unit ids, placements and messages have fitted a record before.
    enum class AnswerKind { Initialized, InvalidUnit, Load, DisplayFailed, Displayed, Clicked, RevenuePaid, Close, Refresh };
    struct PendingAnswer {
        AnswerKind kind = AnswerKind::Initialized;
        std::string adUnitId;
        AdInfo info;  // the ad the answer is about (its format for every kind but Initialized)
        AdError error;
        bool filled = false, noNetwork = false, watched = false;
        std::uint64_t serial = 0;
    };

    Unit* Find(std::string_view adUnitId);
    const Unit* Find(std::string_view adUnitId) const;
    // Fills the kept record with the ad's description.
    void Describe(AdInfo& info, std::string_view adUnitId, AdFormat format, std::string_view placement) const;
    double Revenue(AdFormat format) const;
    bool DrawFill();
    void StartLoad(std::string_view adUnitId, Unit& unit);
    void FailInvalidUnit(AdFormat format, std::string_view adUnitId);
    void Answer(const std::string& adUnitId, bool filled, bool noNetwork);
    void ScheduleRefresh(std::string_view adUnitId);
    void PayImpression(std::string_view adUnitId, Unit& unit);
    void Close(std::uint64_t showSerial, bool watched, PendingAnswer& record);
    // A free answer record of this kind, for the caller to fill and Post.
    std::uint32_t NewAnswer(AnswerKind kind, std::string_view adUnitId = {});
    // Runs the answer at the start of the next frame, or after `seconds` of real time.
    void Post(std::uint32_t answer, double seconds = -1);
    void Run(std::uint32_t answer);

    Services& services_;
    std::map<std::string, Unit, std::less<>> units_;
    std::string userId_, sdkKey_, countryCode_, networkName_;
    double revenue_[kAdFormatCount] = {};
    bool consent_ = false, initializing_ = false, initialized_ = false;
    double fillRate_, loadLatency_, initLatency_, showSeconds_, refreshSeconds_;
    bool watchToEnd_, pausesApplication_;
    // The playing full-screen ad.
    std::string playing_;
    AdInfo playingInfo_;
    // Answer records by slot (a deque, so a record stays put while its answer runs and posts
    // more), and the free slots.
    std::deque<PendingAnswer> answers_;
    // What a load answer raises, kept from answer to answer.
    AdInfo loadedInfo_;
    AdError loadError_;
    std::vector<std::uint32_t> freeAnswers_;
    std::uint64_t showSerial_ = 0;
    // Each placement's name once, for the records' views. Names are copied into text made with
    // the network (kPlacementText characters, never moved); a name beyond that room gets a
    // string of its own.
    std::string_view KeepPlacement(std::string_view placement);
    static constexpr std::size_t kPlacementText = 2048, kPlacements = 64;
    KeptRing<ShowRecord> shows_;
    std::string placementText_;
    std::vector<std::string_view> placements_;
    std::deque<std::string> longPlacements_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace oc
