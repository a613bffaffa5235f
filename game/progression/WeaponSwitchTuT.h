#pragma once
// The one-time weapon-switch tutorial: the stage shows it after a revive until it was seen;
// it spotlights the weapon-switch button, and the selection panel then points at its second
// slot.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Button;
}

class WeaponSwitchTuT : public oc::Component {
    OC_COMPONENT(WeaponSwitchTuT)
public:
    static constexpr int kFocusCanvasOrder = 9;
    static constexpr const char* kScreenName = "WeaponSwitchTutorial";

    oc::Ref<oc::Button> weaponSwitchBtn;

    static void DeclareFields(oc::Fields<WeaponSwitchTuT>& f);
    // Offers itself to the stage.
    void OnCreate() override;

    // Spotlights the weapon-switch button (ring, pointer, dimmed background) and writes 1
    // under "WeaponSwitchShow".
    void Show();
};
