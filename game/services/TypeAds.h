#pragma once
// The ad formats the mediation controller sets up, as flags (stored as an integer in content:
// 7 = interstitials, banner and rewarded videos).

enum class TypeAds : int {
    Inter = 1,
    Banner = 2,
    Reward = 4,
    Inter_Reward = 8,
    MRec = 16,
};

inline constexpr bool HasTypeAds(int flags, TypeAds type) { return (flags & static_cast<int>(type)) != 0; }
