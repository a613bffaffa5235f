#pragma once
// The mediation layer: drives the ad mediation SDK on the first child of the ad manager. It
// keeps one interstitial and one rewarded video loaded (failed loads retry after 2, 4, 8,
// 16, 32, then 64 s of game time), shows the banner, shows an app-open ad at start and on
// each return to the game, pays rewards through the ad manager's onGetReward, reports clicks
// and impressions to the attribution SDK and every paid impression's revenue.
//
// The SDK key and the ad unit ids are read from the service settings (ads.sdkKey, ads.*AdUnitId)
// when Init runs; an empty unit is not configured and never yields an ad.

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"
#include "game/services/IMediationManager.h"
#include "game/services/TypeAds.h"

namespace oc {
class IAdMediationSdk;
struct AdInfo;
enum class AdFormat;
}  // namespace oc
namespace KestrelTeam::Sdk::Services::Ads {
class AdManager;
}

class MediationController : public oc::Component, public IMediationManager {
    OC_COMPONENT(MediationController)
public:
    // Seconds of game time before the first loads.
    static constexpr double kFirstLoadDelaySeconds = 2;
    // The back-off doubles up to 2^6 seconds.
    static constexpr int kMaxRetryExponent = 6;

    oc::Ref<KestrelTeam::Sdk::Services::Ads::AdManager> adsManager;
    // Formats to set up, TypeAds flags; 7 = interstitials, banner and rewarded videos.
    int TypeAdsUse = static_cast<int>(TypeAds::Inter) | static_cast<int>(TypeAds::Banner) |
                     static_cast<int>(TypeAds::Reward);

    // From the service settings at Init.
    std::string AppOpenAdUnitId, InterstitialAdUnitId, RewardedAdUnitId, BannerAdUnitId;
    std::string RewardedInterstitialAdUnitId, MRecAdUnitId;

    // A full-screen interstitial or video was started since the game last came back.
    bool isAdsShowing = false;
    bool isBannerShowing = false, isMRecShowing = false;
    int interstitialRetryAttempt = 0, rewardedRetryAttempt = 0, rewardedInterstitialRetryAttempt = 0;
    // The next interstitial stands in for a missing video and pays when dismissed.
    bool isBackupInter = false;
    // The start-up app-open ad is still awaited.
    bool isFirstLoad = true;

    static void DeclareFields(oc::Fields<MediationController>& f);

    // Seconds to wait before retrying after `attempts` consecutive failures (attempts >= 1).
    static double RetryDelaySeconds(int attempts);

    void Init() override;
    bool IsLoadInterstitial() override;
    void LoadInterstitial() override;
    void ShowInterstitial(const std::string& placement) override;
    bool IsLoadRewardedAd() override;
    void LoadRewardedAd() override;
    void ShowRewardedAd(const std::string& placement) override;
    void HideBanner() override;
    bool ShowBanner() override;
    void SetBackupInter() override;

    void ToggleBannerVisibility();
    void ToggleMRecVisibility();
    void ShowAppOpenAdsIfReady();

    // Coming back to the foreground shows an app-open ad, unless an interstitial or video
    // of ours was what sent the game away.
    void OnApplicationPause(bool paused) override;

private:
    oc::IAdMediationSdk& Sdk() const;
    void OnSdkInitialized(const std::string& countryCode);
    void SetUpInterstitials();
    void SetUpRewardedAds();
    void SetUpBanner();
    void SetUpAppOpenAds();
    void LoadRewardedInterstitial();
    void PayReward();
    void ReportRevenue(const oc::AdInfo& info);
    oc::Routine FirstLoad();

    bool initialized_ = false;
    bool appOpenSetUp_ = false;
    std::string countryCode_;
    std::string sdkKey_;
};
