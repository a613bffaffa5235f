/*
 * Hands the stage a callback that runs Show, which spotlights the weapon-switch button through the
 * stage's focus utility and then records the tutorial as shown. The record is written even when
 * there is no focus utility or button to spotlight.
 */
#include "game/progression/WeaponSwitchTuT.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/UIControl.h"
#include "game/overlays/UIFocusUtility.h"
#include "game/progression/WeaponSelectionUI.h"

OC_REGISTER_COMPONENT(WeaponSwitchTuT)

void WeaponSwitchTuT::DeclareFields(oc::Fields<WeaponSwitchTuT>& f) {
    f.Add("weaponSwitchBtn", &WeaponSwitchTuT::weaponSwitchBtn);
}

void WeaponSwitchTuT::OnCreate() {
    if (ExtraStageManager* stage = ExtraStageManager::Instance()) {
        oc::Ref<WeaponSwitchTuT> self = this;
        // The stage may keep this callback longer than the component lives, so the Ref is tested
        // at call time.
        stage->showWeaponSwitchTutorial = [self] {
            if (self) self->Show();
        };
    }
}

void WeaponSwitchTuT::Show() {
    ExtraStageManager* stage = ExtraStageManager::HaveInstance() ? ExtraStageManager::Instance() : nullptr;
    UIFocusUtility* focus = stage && stage->UIControl ? stage->UIControl->uIFocusUtility.get() : nullptr;
    if (focus) {
        focus->SetRingColor(oc::Color(1, 1, 1, 1));
        focus->SetCanvasOrder(kFocusCanvasOrder);
        if (weaponSwitchBtn) focus->Focus(*weaponSwitchBtn, true, true, true);
    }
    // Without a profile the flag goes straight to the engine's prefs under the same key.
    if (ExtraDataManager* profile = ExtraDataManager::Instance())
        profile->UpdatePrefValue(WeaponSelectionUI::kTutorialKey, 1);
    else
        engine().prefs().SetInt(WeaponSelectionUI::kTutorialKey, 1);
}
