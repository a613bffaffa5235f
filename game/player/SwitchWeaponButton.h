#pragma once
// The switch-weapon button can be pressed only when the weapon equip area holds two items
// or more; otherwise it is greyed out (not interactable, its image hidden). It recounts on
// every equip and unequip of the inventory found among its parents (the stage player's
// when the button sits in the HUD).

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace oc {
class Button;
class Image;
}  // namespace oc
class IWeaponInventory;

class SwitchWeaponButton : public oc::Component {
    OC_COMPONENT(SwitchWeaponButton)
public:
    oc::Ref<IWeaponInventory> itemManager;
    oc::Ref<oc::Image> display;
    oc::Ref<oc::Button> button;

    static void DeclareFields(oc::Fields<SwitchWeaponButton>& f);

    void OnStart() override;
    void OnDestroy() override;

    // Recounts the weapon slots and greys the button out below two.
    void Refresh();

private:
    void OnInventoryChanged(int) { Refresh(); }
    oc::EventToken equipToken_ = 0, unequipToken_ = 0;
};
