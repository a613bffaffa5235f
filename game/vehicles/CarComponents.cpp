/*
 * Registers the car component, adding the door to the base fields.
 */
#include "game/vehicles/CarComponents.h"

OC_REGISTER_COMPONENT(CarComponents)

void CarComponents::DeclareFields(oc::Fields<CarComponents>& f) {
    f.AddBase<VehicleComponent>();
    f.Add("door", &CarComponents::door);
}
