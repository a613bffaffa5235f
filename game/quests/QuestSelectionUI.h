#pragma once
// The offer screen: an ordinary offer and a premium one, side by side. It pauses play while
// it is open; choosing a card or backing out closes it.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

class QuestSlotUI;
class QuestUIControl;

class QuestSelectionUI : public oc::Component {
    OC_COMPONENT(QuestSelectionUI)
public:
    static constexpr const char* kScreenName = "QuestSelection";
    oc::Ref<QuestSlotUI> freeQuest;
    oc::Ref<QuestSlotUI> premiumQuest;

    static void DeclareFields(oc::Fields<QuestSelectionUI>& f);

    // Subscribes the close to both cards and hides the screen.
    void OnCreate() override;
    void OnDestroy() override;

    // Shows the screen and pauses play; with reset, draws new offers (with rewardBoost both
    // premium), the second card only without singleOption.
    void Activate(bool rewardBoost, bool singleOption, bool reset);

private:
    void OnSelected();
    QuestUIControl* Hud() const;
};
