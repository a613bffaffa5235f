/*
 * Connects the answers of the video offer window to the quest HUD. The public calls pass into the
 * base popup, whose outcome comes back through OnDeclined or SendReward, and both reopen the offer
 * screen if the stage has a quest HUD.
 */
#include "game/quests/MissionResetUI.h"

#include "engine/core/Object.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/HudViews.h"
#include "game/quests/QuestUIControl.h"
#include "game/services/AdsUIControl.h"

OC_REGISTER_COMPONENT(MissionResetUI)

void MissionResetUI::DeclareFields(oc::Fields<MissionResetUI>& f) { f.AddBase<VideoOfferPopup>(); }

MissionResetUI* MissionResetUI::OfStage() {
    AdsUIControl* ads = AdsUIControl::Instance();
    return ads && ads->missionResetUI ? ads->missionResetUI->GetComponent<MissionResetUI>() : nullptr;
}

QuestUIControl* MissionResetUI::QuestHud() {
    const QuestHudView* hud = StageHud::Quests();
    return hud ? hud->quests.get() : nullptr;
}

// No throttle: the window comes only when the player asks for it.
void MissionResetUI::Show() { ShowThrottled(0); }

void MissionResetUI::GetReward() { Accept(); }

void MissionResetUI::GetInter() { Decline(); }

void MissionResetUI::OnDeclined() {
    // Differs from the paid case in the second argument only: false here, so the earlier offers
    // stay.
    if (QuestUIControl* hud = QuestHud()) hud->OpenQuestSelection(false, false, true);
}

void MissionResetUI::SendReward(int reward) {
    if (reward == 0) return;
    QuestUIControl* hud = QuestHud();
    if (!hud) return;
    // Set before the screen opens, since opening it draws the boosted offers.
    hud->rewardBoost = true;
    hud->OpenQuestSelection(false, true, true);
}
