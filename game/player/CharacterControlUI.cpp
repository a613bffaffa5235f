/*
 * Registers the component and exposes its three object references by name, so that a template can
 * fill them.
 */
#include "game/player/CharacterControlUI.h"

OC_REGISTER_COMPONENT(CharacterControlUI)

void CharacterControlUI::DeclareFields(oc::Fields<CharacterControlUI>& f) {
    f.Add("joystick", &CharacterControlUI::joystick);
    f.Add("rotationJoystick", &CharacterControlUI::rotationJoystick);
    f.Add("rightHandControl", &CharacterControlUI::rightHandControl);
}
