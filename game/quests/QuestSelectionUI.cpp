/*
 * Fills the two offer cards and puts them on screen. Activate draws lines from QuestManager, hands
 * them to the cards' SetUp and opens the screen with the buttons that may answer it. A card that
 * is accepted raises Selected, and OnSelected passes that to the HUD's Close, which hides this
 * object and closes the screen entry.
 */
#include "game/quests/QuestSelectionUI.h"

#include "engine/core/Object.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ScreenManager.h"
#include "game/quests/QuestManager.h"
#include "game/quests/QuestSlotUI.h"
#include "game/quests/QuestUIControl.h"

OC_REGISTER_COMPONENT(QuestSelectionUI)

void QuestSelectionUI::DeclareFields(oc::Fields<QuestSelectionUI>& f) {
    f.Add("freeQuest", &QuestSelectionUI::freeQuest);
    f.Add("premiumQuest", &QuestSelectionUI::premiumQuest);
}

void QuestSelectionUI::OnCreate() {
    for (QuestSlotUI* card : {freeQuest.get(), premiumQuest.get()})
        if (card) card->Selected.Subscribe(this, &QuestSelectionUI::OnSelected);
    object().SetActive(false);
}

void QuestSelectionUI::OnDestroy() {
    for (QuestSlotUI* card : {freeQuest.get(), premiumQuest.get()})
        if (card) card->Selected.Unsubscribe(this, &QuestSelectionUI::OnSelected);
}

QuestUIControl* QuestSelectionUI::Hud() const { return GetComponentInParent<QuestUIControl>(true); }

void QuestSelectionUI::OnSelected() {
    if (QuestUIControl* hud = Hud()) hud->Close();
}

void QuestSelectionUI::Activate(bool rewardBoost, bool singleOption, bool reset) {
    object().SetActive(true);
    // Without reset nothing is drawn, and the cards keep the offers they showed last time.
    if (reset) {
        QuestManager* manager = QuestManager::Instance();
        // The first card's category is kept so that the premium draw after it picks another
        // line: the reward lives in the line, and the two cards must not share one.
        if (freeQuest)
            freeQuest->SetUp(manager ? (rewardBoost ? manager->GetPremiumQuest(true) : manager->GetFreeQuest(true))
                                     : nullptr,
                             rewardBoost);
        if (premiumQuest) {
            premiumQuest->SetUp(manager ? manager->GetPremiumQuest(false) : nullptr, true);
            // Hidden only after SetUp, because SetUp turns the card's object on for a line that is
            // not null.
            if (singleOption) premiumQuest->object().SetActive(false);
        }
    }
    ScreenManager* screens = ScreenManager::Instance();
    ScreenManager::Screen screen{kScreenName, &object(), true, screens->AnswerList()};
    if (QuestUIControl* hud = Hud()) screen.answers.push_back({"back", hud->backBtn});
    for (QuestSlotUI* card : {freeQuest.get(), premiumQuest.get()})
        if (card) {
            // Both buttons are listed for each card, although SetUp shows only one of them at a
            // time.
            screen.answers.push_back({"accept", card->acceptBtn});
            screen.answers.push_back({"premium", card->acceptPremiumBtn});
        }
    screens->Open(std::move(screen));
}
