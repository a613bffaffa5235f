/*
 * Chooses which ad to show and passes the player's reward back to the caller. OnCreate claims the
 * singleton slot and the service registration, the loading screen then triggers Init, and Init
 * finds the mediation component that the show methods rely on. ShowAdsReward falls back from video
 * to interstitial to a failure status, and both ad paths go through ShowInterstitial, which
 * registers the listeners before showing. Until Init has succeeded Mediation is null, and the
 * methods then report that no ad is available.
 */
#include "game/services/AdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/core/LoadingStartManager.h"
#include "game/services/Analytics.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/RewardAdStatus.h"
#include "game/services/SdkManager.h"
#include "platform/services/Services.h"

OC_REGISTER_COMPONENT(KestrelTeam::Sdk::Services::Ads::AdManager)

namespace KestrelTeam::Sdk::Services::Ads {

using Interfaces::ServiceType;
using Manager::SdkManager;

namespace {
constexpr int kNone = 0, kInterstitial = 1, kRewarded = 2;
}

AdManager* AdManager::Instance() {
    return static_cast<AdManager*>(oc::Engine::Current().singletonSlot<AdManager>().instance.get());
}

void AdManager::OnCreate() {
    auto& slot = engine().singletonSlot<AdManager>();
    // A later copy leaves before RegisterService, so the first one stays the registered service.
    if (slot.instance && slot.instance.get() != this) {
        engine().world().Destroy(&object());
        return;
    }
    SdkManager::Instance().RegisterService(ServiceType::ADVERTISEMENT, this);
    slot.instance = this;
    engine().world().DontDestroyOnLoad(&object());
    WireLoadingScreen();
}

// A loading screen created after this manager is wired at the first frame, before its own
// first frame runs its Init.
void AdManager::OnStart() {
    // The check keeps a copy that is not the instance from handing its own Init to the loading
    // screen.
    if (Instance() == this) WireLoadingScreen();
}

void AdManager::OnDestroy() {
    SdkManager::Instance().UnregisterService(ServiceType::ADVERTISEMENT, this);
    auto& slot = engine().singletonSlot<AdManager>();
    // The slot is cleared only by its owner, so the end of a surplus copy leaves the live instance
    // in place.
    if (slot.instance.get() == this) slot.instance = nullptr;
}

void AdManager::WireLoadingScreen() {
    if (wired_) return;
    Marlin::LoadingStartManager* loading = Marlin::LoadingStartManager::Instance();
    if (!loading) return;
    // Set only once a loading screen was found, so that OnStart can try again when OnCreate came
    // too early.
    wired_ = true;
    // The callback holds a Ref instead of a bare this, and does nothing if the manager is gone by
    // the time it is called.
    loading->initAds = [self = oc::Ref<AdManager>(this)] {
        if (self) self->Init();
    };
}

void AdManager::Init() {
    if (initialized_) return;
    // Set before the search, so a search that finds nothing is not repeated and Mediation stays
    // null.
    initialized_ = true;
    IMediationManager* mediation = nullptr;
    const auto& children = transform().children();
    if (!children.empty())
        for (const auto& c : children.front()->object().components())
            if ((mediation = dynamic_cast<IMediationManager*>(c.get()))) break;
    if (!mediation) {
        oc::Log::Warning("ad manager '{}': its first child has no mediation component; no ads will show",
                         object().name());
        return;
    }
    // Stored before Init runs, so the mediation layer is already reachable through this manager
    // during its own start.
    Mediation = mediation;
    mediation->Init();
}

void AdManager::RegisterInterstitialListener(std::function<void()> onOpened, std::function<void()> onClosed_,
                                             std::function<void()> onLeavingApplication_,
                                             std::function<void(int)> onGetReward_) {
    // The four are replaced together, and passing nullptr empties a listener. ShowAdsReward uses
    // this to keep nothing but the reward callback.
    onOpening = std::move(onOpened);
    onClosed = std::move(onClosed_);
    onLeavingApplication = std::move(onLeavingApplication_);
    onGetReward = std::move(onGetReward_);
}

// More than a query: a missing interstitial or video is requested here while the answer is still
// false, and kind 0 calls onClosed. A true answer for kinds 1 and 2 implies that Mediation is set.
bool AdManager::IsInterstitialLoaded(int id) {
    switch (id) {
        case kNone:
            if (onClosed) onClosed();
            return true;
        case kInterstitial:
            if (Mediation && Mediation->IsLoadInterstitial()) return true;
            if (Mediation) Mediation->LoadInterstitial();
            return false;
        case kRewarded:
            if (Mediation && Mediation->IsLoadRewardedAd()) return true;
            if (Mediation) Mediation->LoadRewardedAd();
            return false;
        default:
            return false;
    }
}

bool AdManager::ShowInterstitial(const std::string& _placement, int id) {
    // This test also guards the Mediation calls below, which have no null check of their own.
    if (!IsInterstitialLoaded(id)) {
        if (id == kInterstitial) Analytics::LogEventByName(AnalyticsEvents::kNoInterstitial);
        return false;
    }
    switch (id) {
        case kRewarded:
            Mediation->ShowRewardedAd(_placement);
            return true;
        case kInterstitial:
            Mediation->ShowInterstitial(_placement);
            return true;
        case kNone:
            return true;
        default:
            return false;
    }
}

bool AdManager::ShowInterstitial(const std::string& _placement, int id, std::function<void()> onOpened,
                                 std::function<void()> onClosed_, std::function<void()> onLeavingApplication_,
                                 std::function<void(int)> onGetReward_) {
    // The registry's advertisement service is this manager.
    if (Interfaces::IAdsManager* ads = SdkManager::Instance().AdsManager())
        ads->RegisterInterstitialListener(std::move(onOpened), std::move(onClosed_), std::move(onLeavingApplication_),
                                          std::move(onGetReward_));
    else
        RegisterInterstitialListener(std::move(onOpened), std::move(onClosed_), std::move(onLeavingApplication_),
                                     std::move(onGetReward_));
    // Showing comes after registering, so that a reward from this ad reaches the new listener and
    // not the previous caller's.
    return ShowInterstitial(_placement, id);
}

bool AdManager::IsReady() {
    if (!Mediation) return false;
    const bool ready = Mediation->IsLoadRewardedAd();
    if (!ready) Mediation->LoadInterstitial();  // a substitute on its way
    return ready;
}

// Tries the network, then a video, then an interstitial. OnRewarded is used only on the two paths
// that show an ad; for NoInternet and NoVideoNoInterstitialReward it is never called, so a caller
// learns of these from the returned status alone. isAutoLog governs the failure events, not the
// events logged with a reward.
int AdManager::ShowAdsReward(std::function<void(int)> OnRewarded, const std::string& _placement, bool isAutoLog) {
    if (!oc::Services::Instance().network().IsReachable()) {
        if (isAutoLog) {
            Analytics::LogEventByName(AnalyticsEvents::kRewardNoInternet);
            Analytics::LogEventByName(AnalyticsEvents::kInterstitialNoInternet);
        }
        return static_cast<int>(RewardAdStatus::NoInternet);
    }
    if (IsReady()) {
        // The placement is copied into the callback because the reward can arrive after the
        // caller's string is gone. Without an OnRewarded the reward is not logged either.
        ShowInterstitial(_placement, kRewarded, nullptr, nullptr, nullptr,
                         [OnRewarded, placement = _placement](int x) {
                             if (!OnRewarded) return;
                             Analytics::LogEventWatchVideo(placement);
                             Analytics::LogEventByName(placement);
                             OnRewarded(x);
                         });
        return static_cast<int>(RewardAdStatus::ShowVideoReward);
    }
    if (isAutoLog) Analytics::LogEventByName(AnalyticsEvents::kNoReward);
    // IsReady is also false when there is no mediation, so the null check here is what allows the
    // unchecked call to SetBackupInter below.
    if (!Mediation || !Mediation->IsLoadInterstitial()) {
        if (isAutoLog) {
            Analytics::LogEventByName(AnalyticsEvents::kNoInterstitial);
            Analytics::LogEventByName(AnalyticsEvents::kNoRewardNoInterstitial);
        }
        return static_cast<int>(RewardAdStatus::NoVideoNoInterstitialReward);
    }
    Mediation->SetBackupInter();
    ShowInterstitial(_placement, kInterstitial, nullptr, nullptr, nullptr, [OnRewarded](int x) {
        if (OnRewarded) OnRewarded(x);
    });
    return static_cast<int>(RewardAdStatus::ShowInterstitialReward);
}

bool AdManager::HideInterstitial(int) { return false; }

bool AdManager::ShowBanner(int) {
    if (!Mediation) return false;
    // A standard exception from the mediation layer is turned into false, the same answer as
    // without mediation.
    try {
        return Mediation->ShowBanner();
    } catch (const std::exception& e) {
        oc::Log::Info("Showing the banner failed: {}", e.what());
        return false;
    }
}

bool AdManager::HideBanner(int) {
    if (Mediation) Mediation->HideBanner();
    // The answer is true even when there is no mediation and so nothing to hide.
    return true;
}

void AdManager::LoadInterstitial(int, bool) { oc::Log::Warning("AdManager.LoadInterstitial is not implemented"); }

void AdManager::OnBack() { oc::Log::Warning("AdManager.OnBack is not implemented"); }

}  // namespace KestrelTeam::Sdk::Services::Ads
