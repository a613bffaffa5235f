#pragma once
// The context button: shows its climb button (climb mode) or its vehicle button (enter or
// leave a vehicle), or hides altogether.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Button;
}

class InteractBtn : public oc::Component {
    OC_COMPONENT(InteractBtn)
public:
    oc::Ref<oc::Button> climbBtn;
    oc::Ref<oc::Button> vehicleBtn;

    static void DeclareFields(oc::Fields<InteractBtn>& f);

    // Shows itself with the vehicle button (isVehicle) or the climb button, hiding the other.
    void Activate(bool isVehicle);
    // Hides itself and both buttons.
    void Deactivate();
};
