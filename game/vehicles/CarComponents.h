#pragma once
// A car's parts: those of every vehicle plus the driver's door that swings open.

#include "game/vehicles/VehicleComponent.h"

class CarComponents : public VehicleComponent {
    OC_COMPONENT(CarComponents)
public:
    oc::Ref<oc::Object> door;

    static void DeclareFields(oc::Fields<CarComponents>& f);
};
