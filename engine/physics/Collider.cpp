/*
 * Ties a collider to the physics world: enabling and disabling enter and remove it, and the id
 * given at construction identifies it in contact pairs.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace oc {

namespace {
std::uint32_t gNextColliderId = 1;
}

Collider::Collider() : id_(gNextColliderId++) {}

Rigidbody* Collider::attachedRigidbody() const { return body_.get(); }

Bounds Collider::bounds() const {
    // Uses the bounds cached by physics while registered, otherwise computes them from the current
    // pose.
    if (proxy_ >= 0)
        if (Physics* p = engine().system<Physics>()) return p->ProxyBounds(proxy_);
    return WorldShape().Aabb();
}

Vec3 Collider::ClosestPoint(const Vec3& p) const { return shapes::ClosestPoint(WorldShape(), p); }

void Collider::OnEnable() {
    if (Physics* p = engine().system<Physics>()) p->AddCollider(*this);
}

void Collider::OnDisable() {
    if (Physics* p = engine().system<Physics>()) p->RemoveCollider(*this);
}

}  // namespace oc
