/*
 * Tests points against a box and grows it to cover more, with faces counted as inside.
 */
#include "engine/physics/Bounds.h"

namespace oc {

bool Bounds::Contains(const Vec3& p) const {
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

void Bounds::Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }

void Bounds::Encapsulate(const Bounds& b) { *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }

// Zero for a point inside, since clamping leaves it where it is.
float Bounds::SqrDistance(const Vec3& p) const {
    const Vec3 d = ClosestPoint(p) - p;
    return glm::dot(d, d);
}

}  // namespace oc
