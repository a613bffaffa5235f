/*
 * Turns pushes into changes of the body's State, reached through state_ whether that is own_ or an
 * entry in the physics. Force and Acceleration gather in the pending fields, while Impulse and
 * VelocityChange alter the velocities at once. Pose calls go straight to the transform.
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
    State& s = *state_;
    if (s.isKinematic) return;
    WakeUp();
    switch (mode) {
        // With mass 2, a push of 10 adds 5 to the pending acceleration here, but 5 to the velocity
        // under Impulse.
        case ForceMode::Force: s.pendingAcceleration += f * inverseMass(); break;
        case ForceMode::Acceleration: s.pendingAcceleration += f; break;
        case ForceMode::Impulse: s.velocity += f * inverseMass(); break;
        case ForceMode::VelocityChange: s.velocity += f; break;
    }
}

void Rigidbody::AddRelativeForce(const Vec3& f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
    State& s = *state_;
    if (s.isKinematic) return;
    WakeUp();
    switch (mode) {
        // Only mass scales the torque; the colliders' shape plays no part.
        case ForceMode::Force: s.pendingAngular += t * inverseMass(); break;
        case ForceMode::Acceleration: s.pendingAngular += t; break;
        case ForceMode::Impulse: s.angularVelocity += t * inverseMass(); break;
        case ForceMode::VelocityChange: s.angularVelocity += t; break;
    }
}

void Rigidbody::AddExplosionForce(float strength, const Vec3& at, float radius, float upwardsModifier, ForceMode mode) {
    if (isKinematic()) return;
    const Vec3 p = position();
    const float dist = glm::length(p - at);
    if (radius > 0 && dist > radius) return;
    // Distance runs from the real centre, not the lowered one: strength 100, radius 4 and distance
    // 1 give 75.
    const float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
    Vec3 dir = p - (at - Vec3(0, upwardsModifier, 0));
    const float l = glm::length(dir);
    // At the apparent centre there is no direction to normalise, so the push goes straight up.
    dir = l > 1e-6f ? dir / l : Vec3(0, 1, 0);
    AddForce(dir * (strength * falloff), mode);
}

void Rigidbody::Sleep() {
    // State::Sleep zeroes both velocities, so kinematic bodies keep theirs.
    if (!state_->isKinematic) state_->Sleep();
}

void Rigidbody::OnEnable() {
    if (Physics* p = engine().system<Physics>()) p->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (Physics* p = engine().system<Physics>()) p->RemoveBody(*this);
}

OC_REGISTER_COMPONENT(Rigidbody)

}  // namespace oc
