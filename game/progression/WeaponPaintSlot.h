#pragma once
// A skin of the current weapon type in the skin window: its picture, a border while it is
// previewed, and the button that previews it.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Button;
class Image;
}  // namespace oc
class WeaponSkinItem;

class WeaponPaintSlot : public oc::Component {
    OC_COMPONENT(WeaponPaintSlot)
public:
    oc::Ref<oc::Image> display;
    oc::Ref<oc::Image> selectionBorder;
    oc::Ref<oc::Button> button;
    WeaponSkinItem* skinItem = nullptr;  // a catalogue asset, alive for the whole run

    static void DeclareFields(oc::Fields<WeaponPaintSlot>& f);
};
