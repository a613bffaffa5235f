#pragma once
// IVehicleDriver: who drives a vehicle, as the vehicle physics asks it each physics step.
// Implemented by a component on the vehicle's object (the game's link to its traffic driver
// and vehicle status); a vehicle without one has no driver and no input.

#include "platform/vehicle/DrivingInput.h"

namespace oc {

enum class DriverMode : int {
    Off = 0,     // parked, engine off: no input, engine sound muted
    Idle = 1,    // unoccupied, engine running: no input
    AI = 2,      // the driver's own input (AIInput)
    Player = 3,  // the player's driving controls (VehicleManager)
};

class IVehicleDriver {
public:
    virtual ~IVehicleDriver() = default;
    virtual DriverMode Mode() const = 0;
    // The driver's input, read in AI mode.
    virtual DrivingInput AIInput() const = 0;
    // The body's speed in metres per second, after each physics step's input was applied.
    virtual void OnSpeedMeasured(float metresPerSecond) = 0;
};

}  // namespace oc
