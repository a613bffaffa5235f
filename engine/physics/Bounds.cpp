#include "engine/physics/Bounds.h"

#include <algorithm>
#include <limits>

#include "engine/physics/Ray.h"

namespace oc {

bool Bounds::Contains(const Vec3& p) const {
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

void Bounds::Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }

void Bounds::Encapsulate(const Bounds& b) { *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }

float Bounds::SqrDistance(const Vec3& p) const {
    const Vec3 d = ClosestPoint(p) - p;
    return glm::dot(d, d);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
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

}  // namespace oc
