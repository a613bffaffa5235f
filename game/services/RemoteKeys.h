#pragma once
// The remote settings the game reads, with their defaults, and the user properties it sets.

namespace RemoteKeys {

// A remote number outside its key's range answers the key's default: a server value of 0 or
// 1e-30 seconds would bring an offer back every frame.
struct Range {
    float min;
    float max;
};

// Seconds between interstitial opportunities in a stage.
inline constexpr const char* kTimeShowAdsInterInGame = "time_show_ads_inter_in_game";
inline constexpr float kTimeShowAdsInterInGameDefault = 55;
inline constexpr Range kTimeShowAdsInterInGameRange{10, 3600};
// Seconds to the first opportunity before the tutorial was ever shown.
inline constexpr const char* kTimeFirstShowInter = "time_first_show_inter";
inline constexpr float kTimeFirstShowInterDefault = 75;
inline constexpr Range kTimeFirstShowInterRange{10, 3600};
// Read by the pacing but not used.
inline constexpr const char* kTimeShowInterButton = "time_show_inter_button";
inline constexpr float kTimeShowInterButtonDefault = 15;
inline constexpr Range kTimeShowInterButtonRange{1, 600};

inline constexpr const char* kUserPropertyLastLogin = "last_login";
inline constexpr const char* kUserPropertyAppVersion = "app_version";
inline constexpr const char* kAppVersion = "20007";

}  // namespace RemoteKeys
