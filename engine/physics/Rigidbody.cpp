/*
 * Turns pushes into changes of motion: the continuous modes add to pending accelerations, the
 * instant ones change velocity at once, and mass counts for Force and Impulse alone. Relative and
 * explosion forces end in AddForce, which wakes the body first. Enabling adds the body to Physics
 * and disabling removes it, provided that system exists.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

namespace oc {

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::MovePosition(const Vec3& p) { transform().SetPosition(p); }
void Rigidbody::MoveRotation(const Quat& q) { transform().SetRotation(q); }

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    if (isKinematic) return;
    WakeUp();
    switch (mode) {
        case ForceMode::Force: pendingAcceleration_ += f * inverseMass(); break;
        case ForceMode::Acceleration: pendingAcceleration_ += f; break;
        // An impulse of 10 on a mass of 2 adds 5 m/s.
        case ForceMode::Impulse: velocity += f * inverseMass(); break;
        case ForceMode::VelocityChange: velocity += f; break;
    }
}

void Rigidbody::AddRelativeForce(const Vec3& f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
    if (isKinematic) return;
    WakeUp();
    switch (mode) {
        case ForceMode::Force: pendingAngular_ += t * inverseMass(); break;
        case ForceMode::Acceleration: pendingAngular_ += t; break;
        case ForceMode::Impulse: angularVelocity += t * inverseMass(); break;
        case ForceMode::VelocityChange: angularVelocity += t; break;
    }
}

void Rigidbody::AddExplosionForce(float strength, const Vec3& at, float radius, float upwardsModifier, ForceMode mode) {
    if (isKinematic) return;
    const Vec3 p = position();
    const float dist = glm::length(p - at);
    // Returns before AddForce, so a sleeping body out of range stays asleep.
    if (radius > 0 && dist > radius) return;
    // Fall-off uses the real centre, not the lowered one: 4 m away with radius 10 leaves 60% of
    // the strength.
    const float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
    Vec3 dir = p - (at - Vec3(0, upwardsModifier, 0));
    const float l = glm::length(dir);
    // At the apparent centre there is no direction to take, so push straight up.
    dir = l > 1e-6f ? dir / l : Vec3(0, 1, 0);
    AddForce(dir * (strength * falloff), mode);
}

void Rigidbody::Sleep() {
    if (isKinematic) return;
    sleeping_ = true;
    // The old velocities are not stored, so a woken body starts from rest.
    velocity = angularVelocity = Vec3(0);
}

void Rigidbody::OnEnable() {
    if (Physics* p = engine().system<Physics>()) p->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (Physics* p = engine().system<Physics>()) p->RemoveBody(*this);
}

OC_REGISTER_COMPONENT(Rigidbody)

}  // namespace oc
