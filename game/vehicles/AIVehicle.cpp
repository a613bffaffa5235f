#include "game/vehicles/AIVehicle.h"

OC_REGISTER_COMPONENT(AIVehicle)

void AIVehicle::DeclareFields(oc::Fields<AIVehicle>&) {}

void AIVehicle::setVehicleStatus(VehicleStatus s) {
    status_ = s;
    StatusChanged.Raise(s);
}
