#pragma once
// VehiclePhysics: the driving model of the vehicle package on the vehicle's rigid body. Each
// physics step it asks the vehicle's driver (IVehicleDriver on the same object) who drives:
// the player's driving controls (VehicleManager), the driver's own input (AI), or nobody
// (Idle, Off: no input, the wheels roll out; Off also mutes the engine sound). On the ground it
// turns throttle, brake, steering and hand brake into the body's velocity and yaw: the wheels
// grip sideways, the steering turns the body like a car of wheelBase metres, a brake held at a
// standstill reverses (player only). It reports the body's speed to the driver every step and
// keeps a simple automatic gearbox whose revolutions set the engine sound's pitch.
// Units: metres, seconds, degrees. CarControl and BikeControl are the two kinds.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "platform/vehicle/DrivingInput.h"
#include "platform/vehicle/IVehicleDriver.h"

namespace oc {


class VehiclePhysics : public Component {
public:
    // --- tuning ---
    float acceleration = 7;        // m/s² at full throttle from a standstill
    float topSpeed = 30;           // m/s
    float reverseSpeed = 6;        // m/s
    float brakeDeceleration = 16;  // m/s² at a full brake
    float handBrakeDeceleration = 10;
    float rollingDeceleration = 1.5f;  // m/s² without throttle
    float parkedDeceleration = 6;      // m/s² with nobody driving
    float maxSteerAngle = 35;      // degrees at a standstill
    float highSpeedSteerShare = 0.4f;  // share of maxSteerAngle left at top speed
    float steerResponse = 4;       // how fast the wheels follow the input, per second
    float wheelBase = 2.6f;        // metres between the axles
    float grip = 8;                // sideways grip, per second
    float handBrakeGrip = 1.5f;
    float groundCheck = 0.4f;      // metres below the body's origin that count as ground
    std::vector<std::string> groundLayers;  // empty: every raycast layer
    std::vector<float> gearSpeeds{7, 14, 21, 27, 33};  // top speed of each forward gear, m/s
    float idleRPM = 800, maxRPM = 6000;
    Ref<Rigidbody> body;           // the same object's when not set
    Ref<AudioSource> engineSound;  // looping; pitch follows the revolutions

    // --- state ---
    DriverMode mode = DriverMode::Off;  // as the driver said at the last step
    DrivingInput input;                 // what was applied at the last step
    float steerAngle = 0;               // degrees, the wheels now
    float forwardSpeed = 0;             // m/s along the body's forward axis, signed
    float speed = 0;                    // m/s, the body's whole speed
    bool grounded = false;
    int currentGear = 0;                // -1 reverse, 0 neutral, 1.. forward
    float motorRPM = 0;

    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;

    IVehicleDriver* driver() const { return driver_.get(); }

    static void DeclareFields(Fields<VehiclePhysics> f) {
        f.Add("acceleration", &VehiclePhysics::acceleration);
        f.Add("topSpeed", &VehiclePhysics::topSpeed);
        f.Add("reverseSpeed", &VehiclePhysics::reverseSpeed);
        f.Add("brakeDeceleration", &VehiclePhysics::brakeDeceleration);
        f.Add("handBrakeDeceleration", &VehiclePhysics::handBrakeDeceleration);
        f.Add("rollingDeceleration", &VehiclePhysics::rollingDeceleration);
        f.Add("parkedDeceleration", &VehiclePhysics::parkedDeceleration);
        f.Add("maxSteerAngle", &VehiclePhysics::maxSteerAngle);
        f.Add("highSpeedSteerShare", &VehiclePhysics::highSpeedSteerShare);
        f.Add("steerResponse", &VehiclePhysics::steerResponse);
        f.Add("wheelBase", &VehiclePhysics::wheelBase);
        f.Add("grip", &VehiclePhysics::grip);
        f.Add("handBrakeGrip", &VehiclePhysics::handBrakeGrip);
        f.Add("groundCheck", &VehiclePhysics::groundCheck);
        f.Add("groundLayers", &VehiclePhysics::groundLayers);
        f.Add("gearSpeeds", &VehiclePhysics::gearSpeeds);
        f.Add("idleRPM", &VehiclePhysics::idleRPM);
        f.Add("maxRPM", &VehiclePhysics::maxRPM);
        f.Add("body", &VehiclePhysics::body);
        f.Add("engineSound", &VehiclePhysics::engineSound);
    }

protected:
    // After each step's drive (bikes lean).
    virtual void OnDriven(float /*dt*/) {}

private:
    DrivingInput ReadInput();
    bool GroundCheck();
    void Drive(Rigidbody& b, float dt);
    void UpdateGears();
    void UpdateEngineSound();

    Ref<IVehicleDriver> driver_;
    std::uint32_t groundMask_ = ~0u;
};

}  // namespace oc
