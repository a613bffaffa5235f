/*
 * Registers the bike component with the base vehicle's fields and no others.
 */
#include "game/vehicles/BikeComponents.h"

OC_REGISTER_COMPONENT(BikeComponents)

void BikeComponents::DeclareFields(oc::Fields<BikeComponents>& f) { f.AddBase<VehicleComponent>(); }
