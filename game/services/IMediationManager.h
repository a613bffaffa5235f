#pragma once
// The mediation layer the ad manager drives: readiness, loads and shows of interstitials and
// rewarded videos, the banner, and the substitute interstitial that pays a reward.

#include <string>

class IMediationManager {
public:
    virtual ~IMediationManager() = default;
    virtual void Init() = 0;
    virtual bool IsLoadInterstitial() = 0;
    virtual void LoadInterstitial() = 0;
    // Does nothing when no interstitial is ready.
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual bool IsLoadRewardedAd() = 0;
    virtual void LoadRewardedAd() = 0;
    // Does nothing when no video is ready.
    virtual void ShowRewardedAd(const std::string& placement) = 0;
    virtual void HideBanner() = 0;
    virtual bool ShowBanner() = 0;
    // The next interstitial stands in for a missing video: it pays the reward when dismissed.
    virtual void SetBackupInter() = 0;
};
