/*
 * Builds the world capsule from the transform, as two core end points and a radius scaled by the
 * larger of the two cross-axis scales.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace oc {

Shape CapsuleCollider::WorldShape() const {
    const Transform& t = transform();
    const Vec3 s = glm::abs(t.lossyScale());
    const int axis = std::clamp(direction, 0, 2);
    float radial = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) radial = std::max(radial, s[i]);
    const float r = radius * radial;
    // Height includes the caps: 2.0 with radius 0.5 gives 0.5. Short capsules become spheres.
    const float halfCore = std::max(0.0f, height * s[axis] * 0.5f - r);
    Vec3 ax(0);
    ax[axis] = 1;
    const Vec3 c = t.TransformPoint(center);
    const Vec3 dir = t.rotation() * ax;
    return Shape::MakeCapsule(c - dir * halfCore, c + dir * halfCore, r);
}

OC_REGISTER_COMPONENT(CapsuleCollider)

}  // namespace oc
