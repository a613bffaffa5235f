#include "game/progression/WeaponSwitchTuT.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ScreenManager.h"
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
    // Pointing at a button the player cannot press (one weapon only) would teach nothing:
    // the tutorial stays due and comes at a later revive.
    if (!weaponSwitchBtn ||
        !ScreenManager::Instance()->Spotlight(kScreenName, *weaponSwitchBtn, kFocusCanvasOrder, true, true, true))
        return;
    if (ExtraDataManager* profile = ExtraDataManager::Instance())
        profile->UpdatePrefValue(WeaponSelectionUI::kTutorialKey, 1);
    else
        engine().prefs().SetInt(WeaponSelectionUI::kTutorialKey, 1);
}
