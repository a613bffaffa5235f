#pragma once
// The menu's seven-day reward calendar. The cycle moves on by one day for every calendar day
// on which the menu opens after the last claim (a missed day does not reset it) and wraps from
// the seventh day to the first. A day is claimed once, plainly or doubled by a video.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/progression/DailyRewardContent.h"

namespace oc {
class Button;
class Image;
class TweenAnimation;
}  // namespace oc

class DailyRewardItem;

class DailyReward : public oc::Component {
    OC_COMPONENT(DailyReward)
public:
    static constexpr int kDays = 7;
    static constexpr const char* kDateKey = "DailyRewardDate";
    static constexpr const char* kIndexKey = "DailyRewardIndex";
    static constexpr const char* kFirstTimeOpenKey = "FirstTimeOpen";
    static constexpr const char* kDoublePlacement = "video_x2_daily";

    // Seven of each; missing days pay nothing and show nothing.
    std::vector<DailyRewardContent> dailyRewardContents;
    std::vector<oc::Ref<DailyRewardItem>> dailyRewardSlots;
    oc::Ref<oc::Button> claimBtn, claimAdsBtn, openBtn, closeBtn;
    oc::Ref<oc::Image> reminder;
    oc::Ref<oc::TweenAnimation> anim;             // the panel's opening tween
    oc::Ref<oc::TweenAnimation> adsClaimBtnAnim;  // draws the eye to the video claim
    int rewardIndex = 0;

    static void DeclareFields(oc::Fields<DailyReward>& f);

    void OnCreate() override;
    void OnStart() override;

    void Open();
    void Close();
    // multiplier 1: the plain claim; 2: the day pays again when the video pays.
    void Claim(int multiplier);
    bool ClaimedToday() const { return claimedToday_; }

private:
    void PaySlot();
    void SetClaimButtons(bool enabled);
    bool claimedToday_ = false;
};
