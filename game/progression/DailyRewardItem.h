#pragma once
// One day's slot of the reward calendar: its icon and amount, the active border of reached
// days and the claimed mark.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/progression/DailyRewardContent.h"

namespace oc {
class Image;
class Label;
class Sprite;
}  // namespace oc

class DailyRewardItem : public oc::Component {
    OC_COMPONENT(DailyRewardItem)
public:
    oc::Sprite* activeBorder = nullptr;
    oc::Sprite* moneyIcon = nullptr;
    oc::Sprite* gemIcon = nullptr;
    oc::Ref<oc::Image> border, icon, claimedIndicator;
    oc::Ref<oc::Label> amount;
    DailyRewardContent content;

    static void DeclareFields(oc::Fields<DailyRewardItem>& f);

    // Shows the gem amount when the day pays gems, else the money amount.
    void Show(const DailyRewardContent& c);
    // Reached days get the active border; claimed ones the mark as well.
    void SetState(bool reached, bool claimed);
};
