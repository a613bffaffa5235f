#pragma once
// A bike's parts: those of every vehicle; a bike has no door.

#include "game/vehicles/VehicleComponent.h"

class BikeComponents : public VehicleComponent {
    OC_COMPONENT(BikeComponents)
public:
    static void DeclareFields(oc::Fields<BikeComponents>& f);
};
