#pragma once
// Health and destruction of a car or bike. (Grows with the vehicle work: damage, the wreck,
// running people down, the live-vehicle count.)

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class ExtraVehicleControl : public oc::Component {
    OC_COMPONENT(ExtraVehicleControl)
public:
    // false when the vehicle is blown up, true when the object is removed otherwise.
    oc::Event<bool> Destroyed;

    static void DeclareFields(oc::Fields<ExtraVehicleControl>& f);
};
