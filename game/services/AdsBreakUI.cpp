/*
 * Runs the ad-break countdown; at its end the pacing restarts first, which also closes this panel,
 * and then the stage's character trial is offered if its hook is set.
 */
#include "game/services/AdsBreakUI.h"

#include "game/core/ExtraStageManager.h"
#include "game/services/AdsUIControl.h"

OC_REGISTER_COMPONENT(AdsBreakUI)

void AdsBreakUI::DeclareFields(oc::Fields<AdsBreakUI>& f) { f.AddBase<AdCountdownPanel>(); }

void AdsBreakUI::Show() { StartCountdown(); }

void AdsBreakUI::ShowAds() {
    if (AdsUIControl* pacing = AdsUIControl::Instance()) pacing->ResetTimer(true);
    ExtraStageManager* stage = ExtraStageManager::HaveInstance() ? ExtraStageManager::Instance() : nullptr;
    if (stage && stage->showCharacterTrial) stage->showCharacterTrial(true);
}
