#pragma once
// The traffic driver on each vehicle. It holds the vehicle's status (who drives it) and, while
// traffic drives, produces throttle, steering and brake for the vehicle physics.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/vehicles/VehicleStatus.h"

class AIVehicle : public oc::Component {
    OC_COMPONENT(AIVehicle)
public:
    // Raised on every write of the status, with the new value.
    oc::Event<VehicleStatus> StatusChanged;

    // Outputs read by the vehicle physics while the status is AI.
    float AIAccel = 0;  // throttle, negative = reverse
    float AISteer = 0;
    bool AIBrake = false;

    static void DeclareFields(oc::Fields<AIVehicle>& f);

    VehicleStatus vehicleStatus() const { return status_; }
    void setVehicleStatus(VehicleStatus s);

private:
    VehicleStatus status_ = VehicleStatus::Player;
};
