#pragma once
// Rigidbody: makes its object move under physics. The colliders on its object and below it
// (down to the next body) move with it. Dynamic bodies integrate velocity and gravity at the
// fixed step and are pushed out of solid colliders; kinematic bodies move only when code moves
// them, push dynamic bodies and still report triggers.
// Units: metres, seconds, kilograms; angular velocity in degrees per second.

#include <cstdint>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/physics/ForceMode.h"

namespace oc {

class Collider;
class Physics;

class Rigidbody : public Component {
    OC_COMPONENT(Rigidbody)
public:
    // What the fixed step reads and writes of a body. While the body is enabled it lives in the
    // physics' own array (read in a run, a few cache lines for the whole crowd), otherwise here.
    struct State {
        Vec3 velocity{0, 0, 0};
        Vec3 angularVelocity{0, 0, 0};  // degrees per second, world axes
        Vec3 pendingAcceleration{0, 0, 0};
        Vec3 pendingAngular{0, 0, 0};
        float mass = 1;
        float drag = 0;  // linear damping per second
        float angularDrag = 0.05f;
        // Share of the sliding speed lost per unit of pushing speed on contact (Coulomb-like).
        float friction = 0.6f;
        int stillSteps = 0;
        bool useGravity = true;
        bool isKinematic = false;
        bool freezeRotation = false;
        bool sleeping = false;

        void WakeUp() {
            sleeping = false;
            stillSteps = 0;
        }
        void Sleep() {
            sleeping = true;
            velocity = angularVelocity = Vec3(0);
        }
    };

    Rigidbody() = default;
    Rigidbody(const Rigidbody&) = delete;
    Rigidbody& operator=(const Rigidbody&) = delete;

    float& mass() { return state_->mass; }
    float mass() const { return state_->mass; }
    float& drag() { return state_->drag; }
    float drag() const { return state_->drag; }
    float& angularDrag() { return state_->angularDrag; }
    float angularDrag() const { return state_->angularDrag; }
    bool& useGravity() { return state_->useGravity; }
    bool useGravity() const { return state_->useGravity; }
    bool& isKinematic() { return state_->isKinematic; }
    bool isKinematic() const { return state_->isKinematic; }
    bool& freezeRotation() { return state_->freezeRotation; }
    bool freezeRotation() const { return state_->freezeRotation; }
    float& friction() { return state_->friction; }
    float friction() const { return state_->friction; }
    Vec3& velocity() { return state_->velocity; }
    const Vec3& velocity() const { return state_->velocity; }
    Vec3& angularVelocity() { return state_->angularVelocity; }
    const Vec3& angularVelocity() const { return state_->angularVelocity; }

    Vec3 position() const;
    Quat rotation() const;
    // Kinematic moves: teleport to the pose now.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    // Ignored on kinematic bodies.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // Torque as angular change around world axes (degrees per second for VelocityChange).
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from position: strength at the centre, falling linearly to 0 at radius
    // (radius 0: no fall-off), nothing beyond radius. upwardsModifier lowers the apparent centre
    // by that many metres, which tilts the push upwards (negative values tilt it down).
    void AddExplosionForce(float strength, const Vec3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    const std::vector<Collider*>& colliders() const { return colliders_; }

    // A dynamic body that stayed still for a while sleeps: it costs nothing until a push, a
    // velocity, a move by code or something touching it wakes it.
    bool IsSleeping() const { return state_->sleeping; }
    void WakeUp() { state_->WakeUp(); }
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(Fields<Rigidbody>& f) {
        f.Add("mass", &Rigidbody::mass);
        f.Add("drag", &Rigidbody::drag);
        f.Add("angularDrag", &Rigidbody::angularDrag);
        f.Add("useGravity", &Rigidbody::useGravity);
        f.Add("isKinematic", &Rigidbody::isKinematic);
        f.Add("freezeRotation", &Rigidbody::freezeRotation);
        f.Add("friction", &Rigidbody::friction);
        f.Add("velocity", &Rigidbody::velocity);
        f.Add("angularVelocity", &Rigidbody::angularVelocity);
    }

private:
    friend class Physics;
    static float InverseMass(float mass) { return mass > 1e-6f ? 1.0f / mass : 1e6f; }
    float inverseMass() const { return InverseMass(state_->mass); }
    State own_;             // the state while the body is not in the physics
    State* state_ = &own_;  // own_, or the body's entry in the physics
    int bodyIndex_ = -1;
    std::vector<Collider*> colliders_;
    std::vector<std::uint32_t> proxyIds_;  // their proxies, when more than the physics keeps inline
};

}  // namespace oc
