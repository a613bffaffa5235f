#pragma once
// The ad facade the whole game uses. Every request restarts the in-game interstitial pacing.
//
//   Marlin::MarlinAdManager::ShowAdsReward([](int r) { if (r == 1) GrantIt(); }, "video_revive", true);
//   Marlin::MarlinAdManager::ShowInterstitial("inter_end_mission");
//
// Grant rewards inside the callback only: it is called later, once, with 1 when the player
// earned the reward, and never when no ad was shown or the ad was closed without a reward.
// Failures are told to the player in the message pop-up ("No Video!", "No Internet!").

#include <functional>
#include <string>

namespace Marlin {

class MarlinAdManager {
public:
    static constexpr const char* kNoVideo = "No Video!";
    static constexpr const char* kNoInternet = "No Internet!";

    // Answers a RewardAdStatus as an int; without an ad manager, NoVideoNoInterstitialReward.
    static int ShowAdsReward(std::function<void(int)> onRewarded, const std::string& placement, bool isAutoLog);
    // Fire and forget.
    static void ShowInterstitial(const std::string& placement);
};

}  // namespace Marlin
