#pragma once
// What a ray, sphere or box cast hit.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace oc {

class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point{0, 0, 0};   // on the surface hit (world metres)
    Vec3 normal{0, 1, 0};  // surface normal there
    float distance = 0;    // along the cast, metres
    Ref<Collider> collider;

    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

}  // namespace oc
