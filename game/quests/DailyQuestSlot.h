#pragma once
// One row of the daily quests: the task, its progress ("2/3"), its reward and the claim
// button ("Claim" while it waits to be claimed or done, "Claimed" afterwards).

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/core/DailyQuestInfo.h"

namespace oc {
class Button;
class Image;
class Label;
class Sprite;
}  // namespace oc

class DailyQuestSlot : public oc::Component {
    OC_COMPONENT(DailyQuestSlot)
public:
    oc::Sprite* moneyIcon = nullptr;
    oc::Sprite* gemIcon = nullptr;
    oc::Ref<oc::Label> description;
    oc::Ref<oc::Image> rewardIcon;
    oc::Ref<oc::Label> rewardAmount, progress, buttonText;
    oc::Ref<oc::Button> claimBtn;
    // The quest shown.
    DailyQuestInfo quest;

    static void DeclareFields(oc::Fields<DailyQuestSlot>& f);

    // Shows the quest. The row shows its money reward when it has one, else its gems.
    void SetUp(const DailyQuestInfo& questInfo);
    // Pays both rewards and marks the quest claimed, here and in the profile's day set. A
    // quest that is not complete or already claimed pays nothing; false then.
    bool Claim();

    // Money in thousands with at most one decimal: 1500 gives "1.5K", 2000 "2K".
    static std::string FormatMoney(int money);
};
