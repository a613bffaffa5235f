/*
 * Builds the world-space sphere from the component's local centre and radius.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace oc {

Shape SphereCollider::WorldShape() const {
    const Transform& t = transform();
    // Scale (1, -3, 2) turns radius 0.5 into 1.5.
    const Vec3 s = glm::abs(t.lossyScale());
    return Shape::MakeSphere(t.TransformPoint(center), radius * std::max({s.x, s.y, s.z}));
}

OC_REGISTER_COMPONENT(SphereCollider)

}  // namespace oc
