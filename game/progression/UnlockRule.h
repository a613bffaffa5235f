#pragma once
// When a catalogue item (a character or a weapon skin) counts as unlocked, and the texts of
// its unlock buttons. Progress is the number of rewarded videos watched towards the item, or
// 100 once it was bought with gems; one video is worth ExtraDataManager::videoGemValue gems
// towards the gem price.

#include <string>

#include <fmt/format.h>

#include "game/core/ExtraDataManager.h"
#include "game/core/GlobalAudioManager.h"

class UnlockRule {
public:
    static constexpr int kBoughtProgress = 100;
    // The inline gem mark of rich-text labels.
    static constexpr const char* kGemMark = "<size=100%><sprite=0></size>";

    static bool IsUnlocked(int progress, int cost) {
        return static_cast<long long>(progress) * ExtraDataManager::videoGemValue >= cost;
    }
    // Videos that pay for cost gems: cost / 25 rounded up (0 for a free item).
    static int VideosNeeded(int cost) {
        return cost <= 0 ? 0 : (cost + ExtraDataManager::videoGemValue - 1) / ExtraDataManager::videoGemValue;
    }
    // "<gem mark> 3/4": videos watched out of those needed.
    static std::string VideoCounterText(int progress, int cost) {
        return fmt::format("{} {}/{}", kGemMark, progress, VideosNeeded(cost));
    }
    // "120 <gem mark>": the gem price.
    static std::string GemPriceText(int cost) { return fmt::format("{} {}", cost, kGemMark); }
    // The shared buy-success or buy-failed clip.
    static void PlayBuyClip(bool success) {
        if (GlobalAudioManager* audio = GlobalAudioManager::Instance())
            audio->PlaySound(success ? audio->buySuccessAudio : audio->buyFailedAudio);
    }
};
