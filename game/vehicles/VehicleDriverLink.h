#pragma once
// The link between a vehicle's traffic driver (AIVehicle on the same object) and the vehicle
// physics: the vehicle's status decides who drives (Player: the driving controls; AI: the
// driver's AIAccel, AISteer and AIBrake; EmptyOn, EmptyOff: nobody, and EmptyOff mutes the
// engine), and the physics' speed comes back as vehicleSpeed (body speed × 2.7) every step.
// `startStatus` sets the status at the first frame (parked scene vehicles are EmptyOff), as a
// status change everyone subscribed sees; -1 leaves it.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "platform/vehicle/IVehicleDriver.h"

class AIVehicle;

class VehicleDriverLink : public oc::Component, public oc::IVehicleDriver {
    OC_COMPONENT(VehicleDriverLink)
public:
    static constexpr float kSpeedFactor = 2.7f;

    int startStatus = -1;
    // AIAccel is a small number (the driver's cruising throttle ÷ 50): the physics' throttle is
    // AIAccel × this, within [-1, 1].
    float aiThrottleScale = 1;
    oc::Ref<AIVehicle> aiVehicle;  // the same object's when not set
    float vehicleSpeed = 0;        // the last reported body speed × 2.7

    static void DeclareFields(oc::Fields<VehicleDriverLink>& f);
    void OnCreate() override;
    void OnStart() override;

    oc::DriverMode Mode() const override;
    oc::DrivingInput AIInput() const override;
    void OnSpeedMeasured(float metresPerSecond) override;
};
