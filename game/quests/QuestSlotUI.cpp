/*
 * Shows one quest line as an offer and starts it when accepted. SetUp picks which accept button is
 * visible and notes the amounts on display; the normal path goes straight to StartOffered, while
 * the premium path reaches it through the answer of the rewarded video. Both raise Selected first,
 * so the offer screen is closed before the line starts.
 */
#include "game/quests/QuestSlotUI.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/quests/QuestLine.h"
#include "game/quests/QuestManager.h"
#include "game/quests/QuestUIControl.h"
#include "game/services/MarlinAdManager.h"

OC_REGISTER_COMPONENT(QuestSlotUI)

void QuestSlotUI::DeclareFields(oc::Fields<QuestSlotUI>& f) {
    f.Add("display", &QuestSlotUI::display);
    f.Add("premiumIndicator", &QuestSlotUI::premiumIndicator);
    f.Add("money", &QuestSlotUI::money);
    f.Add("gem", &QuestSlotUI::gem);
    f.Add("acceptBtn", &QuestSlotUI::acceptBtn);
    f.Add("acceptPremiumBtn", &QuestSlotUI::acceptPremiumBtn);
    f.Add("displayBtn", &QuestSlotUI::displayBtn);
}

void QuestSlotUI::OnCreate() {
    if (acceptBtn) acceptClick_ = acceptBtn->onClick.Subscribe([this] { AcceptQuestNormal(); });
    if (acceptPremiumBtn) premiumClick_ = acceptPremiumBtn->onClick.Subscribe([this] { AcceptQuestPremium(); });
    if (displayBtn) displayClick_ = displayBtn->onClick.Subscribe([this] { AcceptDisplayQuest(); });
}

void QuestSlotUI::OnDestroy() {
    if (acceptBtn) acceptBtn->onClick.Unsubscribe(acceptClick_);
    if (acceptPremiumBtn) acceptPremiumBtn->onClick.Unsubscribe(premiumClick_);
    if (displayBtn) displayBtn->onClick.Unsubscribe(displayClick_);
}

QuestUIControl* QuestSlotUI::Hud() const { return GetComponentInParent<QuestUIControl>(true); }

namespace {

void Show(const oc::Component* c, bool on) {
    if (c) c->object().SetActive(on);
}

}  // namespace

void QuestSlotUI::SetUp(QuestLine* target, bool isPremium) {
    questLine = target;
    if (!target) {
        object().SetActive(false);
        return;
    }
    object().SetActive(true);
    // The ordinary look is set first, since the card is reused and may still show the premium
    // button from its last offer.
    Show(acceptPremiumBtn.get(), false);
    Show(acceptBtn.get(), true);
    if (isPremium) {
        Show(premiumIndicator.get(), true);
        QuestUIControl* hud = Hud();
        // With the HUD's boost on, a premium card keeps its indicator but also the normal button,
        // so it is accepted without a video.
        if (!hud || !hud->rewardBoost) {
            Show(acceptBtn.get(), false);
            Show(acceptPremiumBtn.get(), true);
        }
    } else {
        Show(premiumIndicator.get(), false);
    }
    if (display) display->sprite = target->display;
    // A copy of the amounts, not a later look at the line. If this card shows 300 and the line
    // then becomes 450, StartOffered writes 300 back before starting it.
    shownMoney_ = target->moneyReward;
    shownGem_ = target->gemReward;
    if (money) money->SetText("+ " + std::to_string(target->moneyReward));
    if (gem) {
        oc::Transform* holder = gem->transform().parent();
        oc::Object& shown = holder ? holder->object() : gem->object();
        // Hides the icon together with the label when there are no gems to win.
        shown.SetActive(target->gemReward > 0);
        if (target->gemReward > 0) gem->SetText("+ " + std::to_string(target->gemReward));
    }
}

void QuestSlotUI::StartOffered() {
    QuestLine* line = questLine.get();
    if (!line) return;
    line->moneyReward = shownMoney_;
    line->gemReward = shownGem_;
    if (QuestManager* manager = QuestManager::Instance()) manager->StartQuestLine(line);
}

void QuestSlotUI::AcceptQuestNormal() {
    Selected.Raise();
    StartOffered();
    // The boost is good for one choice; it is cleared here, on the premium path and by the back
    // button.
    if (QuestUIControl* hud = Hud()) hud->rewardBoost = false;
}

void QuestSlotUI::AcceptQuestPremium() {
    Selected.Raise();
    if (QuestUIControl* hud = Hud()) hud->rewardBoost = false;
    // The answer may come after this card is gone.
    oc::Ref<QuestSlotUI> self(this);
    Marlin::MarlinAdManager::ShowAdsReward(
        [self](int reward) {
            if (QuestSlotUI* card = self.get()) card->SendReward(reward);
        },
        kPremiumPlacement, true);
}

void QuestSlotUI::SendReward(int reward) {
    // Without a paid video the line does not start; the offer screen was already closed when the
    // button was pressed.
    if (reward == 0) return;
    StartOffered();
}

void QuestSlotUI::AcceptDisplayQuest() {
    // Looks at the button's own active flag, which SetUp sets. A card with no accept button takes
    // the premium path.
    if (acceptBtn && acceptBtn->object().activeSelf()) AcceptQuestNormal();
    else AcceptQuestPremium();
}
