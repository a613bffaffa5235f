#pragma once
// The menu's daily quests. Once per calendar day, the first time the panel opens, it draws
// one task per row from the designers' catalogue, without repetition and in catalogue order,
// stores the day's set in the profile and zeroes the counters the tasks track. Each task is
// claimable once, for its money and gems, when its counter reached the required amount.
//
// A new day is noticed when the panel is created (entering the menu): until the panel is
// opened the previous set stays visible. Days are whole local calendar days; a stored date
// in the future (a clock set back) keeps the old set, an unreadable one counts as a past day.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/core/DailyQuestInfo.h"

namespace oc {
class Button;
class Image;
class TweenAnimation;
}  // namespace oc
class DailyQuestSlot;

class DailyQuestUI : public oc::Component {
    OC_COMPONENT(DailyQuestUI)
public:
    // The day on which the quests were last drawn, "yyyy-MM-dd".
    static constexpr const char* kDateKey = "DailyMissionDate";
    // The day the daily reward was last claimed; while it is due the panel never opens by
    // itself, so it does not cover the reward's pop-up.
    static constexpr const char* kRewardDateKey = "DailyRewardDate";

    oc::Ref<oc::Button> openBtn, closeBtn;
    // Badge on the open button: a new day's quests to draw or a quest to claim.
    oc::Ref<oc::Image> reminder;
    // The rows; their number is the number of daily quests.
    std::vector<oc::Ref<DailyQuestSlot>> slotList;
    // The panel's opening tween, played backwards to close.
    oc::Ref<oc::TweenAnimation> anim;
    // The catalogue; it should hold at least as many entries as there are rows.
    std::vector<DailyQuestInfo> persistentQuestData;
    // A new day has begun and the quests are still to be drawn.
    bool resetMission = true;

    static void DeclareFields(oc::Fields<DailyQuestUI>& f);

    void OnCreate() override;
    void OnStart() override;

    // Closes the menu's other pop-ups, plays the opening tween, draws the day's quests on a
    // new day and shows them.
    void Open();
    void Close();
    // Draws one catalogue entry per row, zeroes their counters and saves the profile.
    void ResetMission();
    // Rows show the claimable quests first, then the open ones, then the claimed ones, each
    // group in stored order. Rows beyond the day's quests are hidden.
    void ArrangeQuest();

    // The counter the quest tracks (0 when missing).
    static int Progress(const DailyQuestInfo& quest);
    // Whether the counter reached the required amount.
    static bool CheckComplete(const DailyQuestInfo& quest);

private:
    void OnClaim(DailyQuestSlot& slot);
    void ShowReminder(bool on);
    // One of the profile's quests of the day is complete and not claimed.
    static bool AnyToClaim();
    bool DailyRewardDue() const;
};
