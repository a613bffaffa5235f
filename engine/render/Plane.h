#pragma once
// A plane: points p with dot(normal, p) + distance = 0; the normal side is "in front".

#include "engine/core/Math.h"

namespace oc {

struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0;
    Plane() = default;
    Plane(const Vec3& n, float d) : normal(n), distance(d) {}
    Plane(const Vec3& n, const Vec3& point) : normal(glm::normalize(n)), distance(-glm::dot(normal, point)) {}
    float GetDistanceToPoint(const Vec3& p) const { return glm::dot(normal, p) + distance; }
    bool GetSide(const Vec3& p) const { return GetDistanceToPoint(p) > 0; }
};

}  // namespace oc
