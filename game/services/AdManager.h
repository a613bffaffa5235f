#pragma once
// The ad manager: one per process, kept across scene loads. It decides between a rewarded
// video, an interstitial standing in for a missing video, or a failure, and drives the
// mediation layer found on its first child object. It is the registry's advertisement
// service.
//
// Ad kinds (the `id` arguments): 0 none (a pseudo-ad that only signals a close),
// 1 interstitial, 2 rewarded video.

#include <functional>
#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/services/IAdsManager.h"
#include "game/services/IMediationManager.h"

namespace KestrelTeam::Sdk::Services::Ads {

class AdManager : public oc::Component, public Interfaces::IAdsManager {
    OC_COMPONENT(AdManager)
public:
    // Found on the first child object by Init.
    oc::Ref<IMediationManager> Mediation;

    // The listeners of the last registration; they stay until the next one replaces them.
    // Only onClosed (by the kind-0 pseudo-ad) and onGetReward (by the mediation layer when a
    // reward is earned) are ever called.
    std::function<void()> onLoaded;
    std::function<void(const std::string&)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void()> onClosed;
    std::function<void()> onLeavingApplication;
    std::function<void(int)> onGetReward;

    static void DeclareFields(oc::Fields<AdManager>&) {}

    // The live ad manager, or null.
    static AdManager* Instance();
    static bool HaveInstance() { return Instance() != nullptr; }

    // The first copy registers itself, becomes the instance, survives scene loads and hands
    // its Init to the boot loading screen; a later copy destroys its own object.
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // Takes the mediation component of the first child object and starts it. Runs once: the
    // loading screen calls it again when the consent pop-up closes.
    void Init();

    void RegisterInterstitialListener(std::function<void()> onOpened, std::function<void()> onClosed,
                                      std::function<void()> onLeavingApplication,
                                      std::function<void(int)> onGetReward) override;
    bool IsInterstitialLoaded(int id);
    bool ShowInterstitial(const std::string& _placement, int id) override;
    // Registers the four callbacks, then shows.
    bool ShowInterstitial(const std::string& _placement, int id, std::function<void()> onOpened,
                          std::function<void()> onClosed, std::function<void()> onLeavingApplication,
                          std::function<void(int)> onGetReward);
    // A rewarded video is loaded (when not, a substitute interstitial is requested).
    bool IsReady();
    // Answers a RewardAdStatus as an int; OnRewarded is called later with 1 when it paid.
    int ShowAdsReward(std::function<void(int)> OnRewarded, const std::string& _placement, bool isAutoLog);
    bool HideInterstitial(int id);
    bool ShowBanner(int bannerId);
    bool HideBanner(int bannerId);
    float GetBannerHeight() const { return 1; }
    float GetBannerWidth() const { return 1; }
    // Not implemented and never called: one log line, nothing else.
    void LoadInterstitial(int adsId, bool isRefresh) override;
    void OnBack();

private:
    void WireLoadingScreen();
    bool initialized_ = false;
    bool wired_ = false;
};

}  // namespace KestrelTeam::Sdk::Services::Ads
