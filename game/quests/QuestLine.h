#pragma once
// One mission: the quest steps beneath it, run one after another, and a countdown that starts
// once the first step (the way to the mission's start, untimed) is done. The line completes
// when its last step completes and fails when any step fails or the countdown runs out.
//
// The steps are the QuestPointBase components of the line's direct children, in child order,
// collected once at creation. The reward fields hold the offer last drawn for this line, so
// two offers shown side by side must be two different lines.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/routines/Routine.h"
#include "game/quests/QuestPointBase.h"
#include "game/quests/QuestType.h"

namespace oc {
class Sprite;
}

class QuestLine : public QuestPointBase {
    OC_COMPONENT(QuestLine)
public:
    // Seconds left at which the add-time offer comes.
    static constexpr int kAddTimeOfferAt = 30;

    std::vector<oc::Ref<QuestPointBase>> questLine;
    // The current step; -1 before the first one is activated.
    int questIndex = 0;
    // Time limit in seconds, counted from the completion of the first step.
    int time = 150;
    // The offer card's picture, drawn anew for every offer.
    oc::Sprite* display = nullptr;
    QuestType type = QuestType::Race;
    int baseMoneyReward = 0;
    int baseGemReward = 0;
    // The offer last drawn for this line.
    int moneyReward = 0;
    int gemReward = 0;
    // Seconds left on the countdown.
    int currentTime = 0;

    static void DeclareFields(oc::Fields<QuestLine>& f);

    // Collects the steps, hides them and hides the line.
    void OnCreate() override;

    void Activate() override;
    void Deactivate() override;
    // Raises the completion counters, then Completed, then deactivates.
    void Complete() override;

    // Deactivates the finished step and activates the next, or completes the line after the
    // last one. Completing the first step starts the countdown.
    void ActivateNextQuest();
    void OnSubQuestComplete() { ActivateNextQuest(); }
    // The countdown in whole seconds of game time; it ends with the line's object.
    oc::Routine StartCountDown();
    void AddTime(int seconds) { currentTime += seconds; }
    void ResetTime() { currentTime = time; }

    int stepCount() const { return static_cast<int>(questLine.size()); }

private:
    void IncrementCounter(const char* key);
};
