#pragma once
// One offer card: the line's picture, its money and gem rewards and the accept buttons. An
// ordinary card starts its line at once; a premium card starts it only after a rewarded video
// paid (unless the HUD's reward boost makes it free).

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace oc {
class Button;
class Image;
class Label;
}  // namespace oc
class QuestLine;
class QuestUIControl;

class QuestSlotUI : public oc::Component {
    OC_COMPONENT(QuestSlotUI)
public:
    static constexpr const char* kPremiumPlacement = "video_premium_mission";

    oc::Ref<oc::Image> display;
    oc::Ref<oc::Image> premiumIndicator;
    oc::Ref<oc::Label> money;
    // Its parent object holds the gem icon.
    oc::Ref<oc::Label> gem;
    oc::Ref<oc::Button> acceptBtn;
    oc::Ref<oc::Button> acceptPremiumBtn;
    oc::Ref<oc::Button> displayBtn;
    oc::Ref<QuestLine> questLine;
    oc::Event<> Selected;

    static void DeclareFields(oc::Fields<QuestSlotUI>& f);

    void OnCreate() override;
    void OnDestroy() override;

    // Shows target's offer; a null target (an empty pool) hides the card.
    void SetUp(QuestLine* target, bool isPremium);
    void AcceptQuestNormal();
    void AcceptQuestPremium();
    // Does what the accept button that is shown does.
    void AcceptDisplayQuest();
    // The rewarded video's answer: anything but 0 starts the line.
    void SendReward(int reward);

private:
    // Starts the offered line with the reward this card showed: the same line may sit on the
    // other card too, whose draw rolled the line's reward again after this card showed it.
    void StartOffered();
    int shownMoney_ = 0, shownGem_ = 0;
    QuestUIControl* Hud() const;
    oc::EventToken acceptClick_ = 0, premiumClick_ = 0, displayClick_ = 0;
};
