#pragma once
// A half-line: origin plus a unit direction, in world metres.

#include "engine/core/Math.h"

namespace oc {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Ray() = default;
    // The direction is normalised; a zero direction becomes +Z.
    Ray(const Vec3& o, const Vec3& d) : origin(o) {
        const float l = glm::length(d);
        direction = l > 1e-12f ? d / l : Vec3(0, 0, 1);
    }
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace oc
