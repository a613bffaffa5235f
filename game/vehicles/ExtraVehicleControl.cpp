#include "game/vehicles/ExtraVehicleControl.h"

OC_REGISTER_COMPONENT(ExtraVehicleControl)

void ExtraVehicleControl::DeclareFields(oc::Fields<ExtraVehicleControl>&) {}
