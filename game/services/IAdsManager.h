#pragma once
// The advertisement slot of the service registry: listeners for the next ad, loads and shows
// by ad kind (0 none, 1 interstitial, 2 rewarded video).

#include <functional>
#include <string>

namespace KestrelTeam::Sdk::Services::Interfaces {

class IAdsManager {
public:
    virtual ~IAdsManager() = default;
    // Replaces the callbacks of the previous registration; empty callbacks are allowed.
    virtual void RegisterInterstitialListener(std::function<void()> onOpened, std::function<void()> onClosed,
                                              std::function<void()> onLeavingApplication,
                                              std::function<void(int)> onGetReward) = 0;
    virtual void LoadInterstitial(int adsId, bool isRefresh) = 0;
    virtual bool ShowInterstitial(const std::string& _placement, int adsId) = 0;
};

}  // namespace KestrelTeam::Sdk::Services::Interfaces
