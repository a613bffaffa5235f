/*
 * Translates between the traffic driver's fields and the interface the vehicle physics reads. Mode
 * and AIInput are computed from the AIVehicle on each call, so nothing is cached on the way out,
 * while OnSpeedMeasured carries the speed back. Without an AIVehicle the mode is Off and the input
 * stays at its defaults.
 */
#include "game/vehicles/VehicleDriverLink.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/vehicles/AIVehicle.h"

OC_REGISTER_COMPONENT(VehicleDriverLink)

void VehicleDriverLink::DeclareFields(oc::Fields<VehicleDriverLink>& f) {
    f.Add("startStatus", &VehicleDriverLink::startStatus);
    f.Add("aiVehicle", &VehicleDriverLink::aiVehicle);
    f.Add("aiThrottleScale", &VehicleDriverLink::aiThrottleScale);
}

void VehicleDriverLink::OnCreate() {
    if (!aiVehicle) aiVehicle = GetComponent<AIVehicle>();
}

void VehicleDriverLink::OnStart() {
    AIVehicle* ai = aiVehicle.get();
    if (!ai || startStatus < 0) return;
    // Checked before the cast, so 4 is logged and dropped instead of becoming a value outside the
    // enum.
    if (startStatus > static_cast<int>(VehicleStatus::Player)) {
        oc::Log::Warning("vehicle \"{}\": startStatus {} is not a vehicle status (0 to 3); the status is left as it is",
                         object().name(), startStatus);
        return;
    }
    ai->setVehicleStatus(static_cast<VehicleStatus>(startStatus));
}

oc::DriverMode VehicleDriverLink::Mode() const {
    const AIVehicle* ai = aiVehicle.get();
    if (!ai) return oc::DriverMode::Off;
    switch (ai->vehicleStatus()) {
        case VehicleStatus::EmptyOff: return oc::DriverMode::Off;
        case VehicleStatus::EmptyOn: return oc::DriverMode::Idle;
        case VehicleStatus::AI: return oc::DriverMode::AI;
        case VehicleStatus::Player: return oc::DriverMode::Player;
    }
    return oc::DriverMode::Off;
}

oc::DrivingInput VehicleDriverLink::AIInput() const {
    oc::DrivingInput in;
    if (const AIVehicle* ai = aiVehicle.get()) {
        // With a scale of 50, an AIAccel of 0.01 becomes a throttle of 0.5.
        in.throttle = ai->AIAccel * aiThrottleScale;
        in.steer = ai->AISteer;
        in.brake = ai->AIBrake ? 1.0f : 0.0f;
    }
    return in;
}

void VehicleDriverLink::OnSpeedMeasured(float metresPerSecond) {
    // A body speed of 10 m/s is stored as 27, here and in the AIVehicle.
    vehicleSpeed = metresPerSecond * kSpeedFactor;
    if (AIVehicle* ai = aiVehicle.get()) ai->vehicleSpeed = vehicleSpeed;
}
