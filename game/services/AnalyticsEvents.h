#pragma once
// The analytics events of the whole game. Two more are built from names: an item ID +
// " unlocked" when a character or skin is unlocked, and a placement name when its rewarded
// video paid.

namespace AnalyticsEvents {

inline constexpr const char* kMissionStarted = "mission_started";
inline constexpr const char* kMissionComplete = "mission_complete";
inline constexpr const char* kMissionFailed = "mission_failed";
inline constexpr const char* kOpenQuest = "open_quest";
inline constexpr const char* kUnlockedSuffix = " unlocked";
inline constexpr const char* kEventWatchVideo = "event_watch_video";
inline constexpr const char* kWatchVideoParameter = "watch_video";
inline constexpr const char* kRewardNoInternet = "Monetize_reward_no_internet";
inline constexpr const char* kInterstitialNoInternet = "Monetize_interstitial_no_internet";
inline constexpr const char* kNoReward = "Monetize_no_reward";
inline constexpr const char* kNoInterstitial = "Monetize_no_interstitial";
inline constexpr const char* kNoRewardNoInterstitial = "Monetize_no_reward_no_interstitial";
inline constexpr const char* kAdImpression = "ad_impression_kestrel";

}  // namespace AnalyticsEvents
