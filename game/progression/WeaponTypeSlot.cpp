/*
 * Binds the tab's references and weapon type to named fields; the code here adds no behaviour.
 */
#include "game/progression/WeaponTypeSlot.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

OC_REGISTER_COMPONENT(WeaponTypeSlot)

void WeaponTypeSlot::DeclareFields(oc::Fields<WeaponTypeSlot>& f) {
    f.Add("display", &WeaponTypeSlot::display);
    f.Add("selectionBorder", &WeaponTypeSlot::selectionBorder);
    f.Add("button", &WeaponTypeSlot::button);
    // The field name differs from the member's name.
    f.Add("weaponType", &WeaponTypeSlot::type);
}
