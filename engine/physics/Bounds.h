#pragma once
// An axis-aligned box in world metres: centre and half-size (extents).

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/physics/Ray.h"

namespace oc {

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
    // Inline: casts ask it for every candidate.
    bool IntersectRay(const Ray& ray, float& distance) const {
        float t0 = 0, t1 = std::numeric_limits<float>::infinity();
        const Vec3 mn = min(), mx = max();
        for (int i = 0; i < 3; ++i) {
            const float o = ray.origin[i], d = ray.direction[i];
            if (std::abs(d) < 1e-12f) {
                if (o < mn[i] || o > mx[i]) return false;
                continue;
            }
            float a = (mn[i] - o) / d, b = (mx[i] - o) / d;
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1) return false;
        }
        distance = t0;
        return true;
    }
};

}  // namespace oc
