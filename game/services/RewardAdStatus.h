#pragma once
// What a rewarded request did. Callers grant their reward in the callback, never from this.

enum class RewardAdStatus {
    NoInternet = 0,                   // the device reports no network; nothing was shown
    ShowVideoReward = 1,              // a loaded rewarded video started
    ShowInterstitialReward = 2,       // no video: a loaded interstitial stands in and pays when closed
    NoVideoNoInterstitialReward = 3,  // nothing was loaded; nothing was shown
};
