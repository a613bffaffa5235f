/*
 * Turns one step's driving input into a rigid body's velocity and yaw rate. Each physics step
 * reads and limits the input, drives the body, then derives speed, gear, revolutions and engine
 * sound from the result before reporting to the driver. The stages hand data on through member
 * fields rather than arguments, so their order matters. ReadInput runs first and therefore judges
 * a standstill by the forwardSpeed left from an earlier step.
 */
#include "platform/vehicle/VehiclePhysics.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "platform/vehicle/VehicleManager.h"

namespace oc {

namespace {
// Moves v by at most the given step and stops at the target: from 0.1 towards 0 by 0.3 gives 0, so
// braking cannot turn into reversing.
float Toward(float v, float target, float by) { return v < target ? std::min(target, v + by) : std::max(target, v - by); }
}  // namespace

void VehiclePhysics::OnCreate() {
    if (!body) body = GetComponent<Rigidbody>();
    driver_ = GetComponent<IVehicleDriver>();
    // Resolved once here; later changes to groundLayers do not reach the ground check.
    groundMask_ = groundLayers.empty() ? Physics::kDefaultRaycastLayers : engine().layers().GetMask(groundLayers);
}

void VehiclePhysics::OnStart() {
    if (!driver_) driver_ = GetComponent<IVehicleDriver>();
    if (AudioSource* s = engineSound.get()) {
        s->loop = true;
        // Plays silently from the start, because UpdateEngineSound only changes mute and pitch and
        // never starts the clip.
        s->mute = true;
        if (!s->isPlaying()) s->Play();
    }
}

DrivingInput VehiclePhysics::ReadInput() {
    mode = driver_ ? driver_->Mode() : DriverMode::Off;
    DrivingInput in;
    if (mode == DriverMode::AI) {
        in = driver_->AIInput();
    } else if (mode == DriverMode::Player) {
        if (VehicleManager* m = VehicleManager::Instance()) in = m->PlayerInput();
        // The brake pedal reverses once the vehicle has (nearly) stopped.
        if (in.brake > 0 && in.throttle <= 0 && forwardSpeed < 1.0f) {
            // While reversing, forwardSpeed stays below 1, so a held brake keeps reversing.
            in.throttle = -in.brake;
            in.brake = 0;
        }
    }
    // std::clamp lets NaN through, and one NaN would spread into the body's velocity; non-finite
    // input becomes 0.
    in.throttle = std::clamp(std::isfinite(in.throttle) ? in.throttle : 0.0f, -1.0f, 1.0f);
    in.brake = std::clamp(std::isfinite(in.brake) ? in.brake : 0.0f, 0.0f, 1.0f);
    in.steer = std::clamp(std::isfinite(in.steer) ? in.steer : 0.0f, -1.0f, 1.0f);
    return in;
}

bool VehiclePhysics::GroundCheck() {
    Physics* physics = engine().system<Physics>();
    if (!physics) return true;
    const Vec3 origin = transform().position() + Vec3(0, 0.3f, 0);
    RaycastHit hit;
    // The ray starts inside the vehicle's own body collider, which it therefore never hits.
    return physics->Raycast(origin, Vec3(0, -1, 0), hit, 0.3f + groundCheck, groundMask_, QueryTriggerInteraction::Ignore);
}

void VehiclePhysics::OnPhysicsStep() {
    Rigidbody* b = body.get();
    const float dt = static_cast<float>(engine().time().fixedDeltaTime());
    input = ReadInput();
    if (b && !b->isKinematic()) Drive(*b, dt);
    speed = b ? glm::length(b->velocity()) : 0.0f;
    UpdateGears();
    UpdateEngineSound();
    OnDriven(dt);
    if (IVehicleDriver* d = driver_.get()) d->OnSpeedMeasured(speed);
}

void VehiclePhysics::Drive(Rigidbody& b, float dt) {
    grounded = GroundCheck();
    Vec3 fwd = transform().forward();
    fwd.y = 0;
    // A body pointing straight up or down has no horizontal heading, and normalizing a zero vector
    // would give NaN.
    if (glm::length(fwd) < 1e-4f) fwd = Vec3(0, 0, 1);
    fwd = glm::normalize(fwd);
    const Vec3 right{fwd.z, 0, -fwd.x};
    float vf = glm::dot(b.velocity(), fwd), vl = glm::dot(b.velocity(), right);
    const float vy = b.velocity().y;

    // With the defaults at 15 m/s the share is 1 - 0.6 * 0.5 = 0.7, which limits the wheels to
    // 24.5 degrees.
    const float steerShare = 1.0f - (1.0f - highSpeedSteerShare) * std::min(1.0f, std::abs(vf) / std::max(1.0f, topSpeed));
    steerAngle = Toward(steerAngle, input.steer * maxSteerAngle * steerShare, steerResponse * maxSteerAngle * dt);
    // In the air the velocity is left alone; only the spin is cleared.
    if (!grounded) {
        b.angularVelocity() = Vec3(0);
        forwardSpeed = vf;
        return;
    }

    const float t = input.throttle;
    if (t > 0 && vf > -0.5f) {
        // Less pull near the top speed.
        const float pull = acceleration * t * std::max(0.0f, 1.0f - vf / std::max(0.1f, topSpeed));
        vf = std::min(vf + pull * dt, topSpeed);
    } else if (t < 0 && vf < 0.5f) {
        vf = std::max(vf + acceleration * t * dt, -reverseSpeed);
    } else if (t != 0) {
        // Throttle against the direction of travel brakes first.
        vf = Toward(vf, 0, brakeDeceleration * std::abs(t) * dt);
    } else {
        const bool nobody = mode == DriverMode::Off || mode == DriverMode::Idle;
        vf = Toward(vf, 0, (nobody ? parkedDeceleration : rollingDeceleration) * dt);
    }
    if (input.brake > 0) vf = Toward(vf, 0, brakeDeceleration * input.brake * dt);
    if (input.handBrake) vf = Toward(vf, 0, handBrakeDeceleration * dt);
    // Sideways speed decays by a share per step: grip 8 at 0.02 s keeps 84%, the hand brake's 1.5
    // keeps 97%, so the vehicle slides. The floor of 0 stops a long step from reversing the slide.
    vl *= std::max(0.0f, 1.0f - (input.handBrake ? handBrakeGrip : grip) * dt);

    // No speed means no turning, and reversing flips the turn. At 10 m/s with 20 degrees of
    // steering this is about 1.4 rad/s.
    const float yawRate = vf * std::tan(glm::radians(steerAngle)) / std::max(0.1f, wheelBase);  // radians per second
    b.angularVelocity() = Vec3(0, glm::degrees(yawRate), 0);
    b.velocity() = fwd * vf + right * vl + Vec3(0, vy, 0);
    if (b.IsSleeping() && (vf != 0 || vl != 0)) b.WakeUp();
    forwardSpeed = vf;
}

void VehiclePhysics::UpdateGears() {
    const float v = forwardSpeed;
    if (v < -0.2f) currentGear = -1;
    else if (std::abs(v) <= 0.2f && input.throttle == 0) currentGear = 0;
    else {
        // Speeds above the last limit stay in the top gear.
        currentGear = static_cast<int>(gearSpeeds.size());
        for (std::size_t i = 0; i < gearSpeeds.size(); ++i)
            if (v <= gearSpeeds[i]) {
                currentGear = static_cast<int>(i) + 1;
                break;
            }
        currentGear = std::max(currentGear, 1);
    }
    float share = 0;
    if (currentGear > 0 && !gearSpeeds.empty()) {
        const std::size_t g = static_cast<std::size_t>(std::min<int>(currentGear, static_cast<int>(gearSpeeds.size()))) - 1;
        const float low = g == 0 ? 0.0f : gearSpeeds[g - 1];
        // Position within the gear's speed range: 10 m/s in second gear (7 to 14) gives 0.43,
        // about 3030 rpm.
        share = std::clamp((v - low) / std::max(0.1f, gearSpeeds[g] - low), 0.0f, 1.0f);
    } else if (currentGear < 0) {
        share = std::clamp(-v / std::max(0.1f, reverseSpeed), 0.0f, 1.0f);
    }
    motorRPM = mode == DriverMode::Off ? 0.0f : idleRPM + (maxRPM - idleRPM) * share;
}

void VehiclePhysics::UpdateEngineSound() {
    AudioSource* s = engineSound.get();
    if (!s) return;
    s->mute = mode == DriverMode::Off;
    s->pitch = 0.6f + 1.4f * (maxRPM > 0 ? motorRPM / maxRPM : 0.0f);
}

}  // namespace oc
