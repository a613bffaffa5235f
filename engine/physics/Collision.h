#pragma once
// What OnCollisionEnter receives: the other collider, its body, the contact points and the
// speed at which the two met.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace oc {

class Object;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};  // points towards the receiver's collider
    float separation = 0;  // negative: penetration depth
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    Ref<Collider> collider;      // the other collider
    Ref<Rigidbody> rigidbody;    // the other body (null for a static collider)
    Vec3 relativeVelocity{0, 0, 0};  // receiver's velocity minus the other's, at first touch
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<std::size_t>(i)); }
    Object* gameObject() const { return collider ? &collider->object() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

}  // namespace oc
