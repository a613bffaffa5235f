/*
 * Offers a video that unlocks the player's abilities, adding only the interval, the first delay
 * and the reward to VideoOfferPopup.
 */
#include "game/progression/UnlockSkillNotification.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "game/player/ExtraCharacterSkill.h"
#include "game/progression/StageAccess.h"

OC_REGISTER_COMPONENT(UnlockSkillNotification)

void UnlockSkillNotification::DeclareFields(oc::Fields<UnlockSkillNotification>& f) { f.AddBase<VideoOfferPopup>(); }

void UnlockSkillNotification::OnCreate() {
    // Stands for an earlier showing: with the 60 s interval the first offer waits until 60 + 60 =
    // 120 s or 120 + 60 = 180 s.
    lastShown = engine().prefs().HasKey("TutorialShown") ? 60.0f : 120.0f;
    VideoOfferPopup::OnCreate();
}

void UnlockSkillNotification::Show() { ShowThrottled(kInterval); }

void UnlockSkillNotification::OnPaid() {
    if (IStagePlayer* player = stage_access::Player(); player)
        player->UnlockAllAbilities();
}
