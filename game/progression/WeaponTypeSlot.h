#pragma once
// A weapon type tab of the skin window: the icon of the type's chosen skin, a border while
// it is the current type, and the button that switches to it.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/core/WeaponSkinType.h"

namespace oc {
class Button;
class Image;
}  // namespace oc

class WeaponTypeSlot : public oc::Component {
    OC_COMPONENT(WeaponTypeSlot)
public:
    oc::Ref<oc::Image> display;
    oc::Ref<oc::Image> selectionBorder;
    oc::Ref<oc::Button> button;
    WeaponSkinType type = WeaponSkinType::Pistol;

    static void DeclareFields(oc::Fields<WeaponTypeSlot>& f);
};
