#pragma once
// An axis-aligned box in world metres: centre and half-size (extents).

#include "engine/core/Math.h"

namespace oc {

struct Ray;

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};

    Bounds() = default;
    Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vec3& mn, const Vec3& mx) {
        Bounds b;
        b.center = (mn + mx) * 0.5f;
        b.extents = (mx - mn) * 0.5f;
        return b;
    }

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool Contains(const Vec3& p) const;
    // Inline: the broad phase asks it for every candidate of every query.
    bool Intersects(const Bounds& o) const {
        const Vec3 d = glm::abs(o.center - center);
        const Vec3 e = extents + o.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    void Encapsulate(const Vec3& p);
    void Encapsulate(const Bounds& b);
    void Expand(float amount) { extents += Vec3(amount * 0.5f); }
    Vec3 ClosestPoint(const Vec3& p) const { return glm::clamp(p, min(), max()); }
    float SqrDistance(const Vec3& p) const;
    // Distance along the ray to the entry point (0 when the origin is inside); false on a miss.
    bool IntersectRay(const Ray& ray, float& distance) const;
};

}  // namespace oc
