#pragma once
// A collider's shape in world space (metres) and the exact tests physics runs on it: ray and
// sphere sweeps, sphere and box overlaps, and penetration between two shapes for the solver.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace oc {

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

struct Shape {
    // What spheres and capsules use comes first, so that their tests read one cache line.
    ShapeKind kind = ShapeKind::Sphere;
    Vec3 center{0, 0, 0};          // box and sphere centre; capsule midpoint
    float radius = 0.5f;           // sphere and capsule
    Vec3 a{0, 0, 0}, b{0, 0, 0};   // capsule segment ends (the centres of its caps)
    Vec3 half{0.5f, 0.5f, 0.5f};   // box half-size
    Quat rotation{1, 0, 0, 0};     // box orientation
    // Box: its axes (rotation times the unit axes) and the inverse rotation, worked out once by
    // MakeBox since every test of the box needs them. Boxes come from MakeBox only.
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Quat inverse{1, 0, 0, 0};

    static Shape MakeBox(const Vec3& c, const Vec3& half, const Quat& q);
    static Shape MakeSphere(const Vec3& c, float r);
    static Shape MakeCapsule(const Vec3& a, const Vec3& b, float r);
    Bounds Aabb() const;
};

namespace shapes {

// Ray with unit direction d from o up to maxT. A ray that starts inside a shape does not hit
// it. On a hit: t (distance) and the outward surface normal n.
bool Ray(const Shape& s, const Vec3& o, const Vec3& d, float maxT, float& t, Vec3& n);

// Sphere of radius r swept from o along unit d up to maxT. A sphere that already overlaps the
// shape at the start hits at t = 0 with the point nearest its centre and n = -d.
bool SphereSweep(const Shape& s, const Vec3& o, float r, const Vec3& d, float maxT, float& t, Vec3& n,
                 Vec3& point);

// Axis-aligned box of half-size h swept from c along unit d up to maxT. Spheres and unrotated
// boxes are exact; rotated boxes and capsules are swept against their world bounds. Starting
// overlapped hits at t = 0.
bool BoxSweep(const Shape& s, const Vec3& c, const Vec3& h, const Vec3& d, float maxT, float& t, Vec3& n,
              Vec3& point);

bool OverlapSphere(const Shape& s, const Vec3& c, float r);
bool OverlapBox(const Shape& s, const Vec3& c, const Vec3& h, const Quat& q);
Vec3 ClosestPoint(const Shape& s, const Vec3& p);
// The point of segment ab nearest an axis-aligned box of half-size h centred at the origin,
// solved exactly; when the segment enters the box, its point nearest the centre.
Vec3 SegmentPointNearestBox(const Vec3& a, const Vec3& b, const Vec3& h);

// Whether a and b overlap; when they do, normal points from b towards a, depth is how far a
// must move along it to separate, point lies on the contact.
bool Penetration(const Shape& a, const Shape& b, Vec3& normal, float& depth, Vec3& point);

}  // namespace shapes
}  // namespace oc
