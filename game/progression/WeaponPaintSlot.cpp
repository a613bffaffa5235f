/*
 * Registers the skin slot and exposes its three widgets as named fields; skinItem is not among
 * them, as WeaponSkinWindow assigns it.
 */
#include "game/progression/WeaponPaintSlot.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

OC_REGISTER_COMPONENT(WeaponPaintSlot)

void WeaponPaintSlot::DeclareFields(oc::Fields<WeaponPaintSlot>& f) {
    f.Add("display", &WeaponPaintSlot::display);
    f.Add("selectionBorder", &WeaponPaintSlot::selectionBorder);
    f.Add("button", &WeaponPaintSlot::button);
}
