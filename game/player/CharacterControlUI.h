#pragma once
// The on-foot control groups of the HUD: the movement joystick, the swipe area and the
// right-hand buttons, so that code can show and hide them as groups.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

class CharacterControlUI : public oc::Component {
    OC_COMPONENT(CharacterControlUI)
public:
    oc::Ref<oc::Object> joystick;
    oc::Ref<oc::Object> rotationJoystick;
    oc::Ref<oc::Object> rightHandControl;

    static void DeclareFields(oc::Fields<CharacterControlUI>& f);
};
