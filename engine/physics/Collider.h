#pragma once
// Collider: the base of box, sphere and capsule colliders. Solid colliders stop bodies and
// are found by queries; triggers only report who is inside them (OnTriggerEnter/Stay/Exit).
// A collider belongs to the body (Rigidbody) on its object or nearest above it; the body is
// looked up when the collider or the body is enabled. Its enabled flag and its object's active
// flag take it in and out of the world.

#include <cstdint>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Shape.h"

namespace oc {

class Rigidbody;
class Physics;

class Collider : public Component {
public:
    Collider();
    // Centre in the object's local space (metres, scaled with the object).
    Vec3 center{0, 0, 0};
    bool isTrigger = false;

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space bounds as the physics world last saw them (synced each frame and physics
    // step, or when this collider was enabled).
    Bounds bounds() const;
    // The shape at the transform's current pose.
    virtual Shape WorldShape() const = 0;
    // The local shape settings (size, radius, ...), so physics notices when code changes them.
    virtual Vec4 LocalParams() const = 0;
    // Nearest point of this collider to p (p itself when inside).
    Vec3 ClosestPoint(const Vec3& p) const;
    std::uint32_t id() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(Fields<Collider> f) {
        f.Add("center", &Collider::center);
        f.Add("isTrigger", &Collider::isTrigger);
    }

private:
    friend class Physics;
    std::uint32_t id_;
    int proxy_ = -1;
    Ref<Rigidbody> body_;
};

}  // namespace oc
