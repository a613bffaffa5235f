#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace oc {

namespace {

constexpr float kEps = 1e-6f;

Vec3 BoxAxis(const Shape& s, int i) {
    Vec3 e(0);
    e[i] = 1;
    return s.rotation * e;
}

// Ray against a box centred at the origin (local space). inside: the origin lies inside.
bool RayLocalBox(const Vec3& o, const Vec3& d, const Vec3& h, float maxT, float& t, Vec3& n, bool& inside) {
    // Slab method: t0 is the latest entry and t1 the earliest exit over the three axes. From x =
    // -5 along +X with half size 1, the X slab gives 4 and 6, so t is 4 and the normal is -X.
    float t0 = -std::numeric_limits<float>::infinity(), t1 = std::numeric_limits<float>::infinity();
    int axis = 0;
    float sign = 1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a slab never crosses its faces: it either misses outright or puts no
        // limit on t. This also keeps the division below away from zero.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float a = (-h[i] - o[i]) * inv, b = (h[i] - o[i]) * inv;
        float sg = -1;
        // When travelling towards negative values the ray meets the positive face first, so the
        // times swap and the normal turns positive.
        if (a > b) {
            std::swap(a, b);
            sg = 1;
        }
        if (a > t0) {
            t0 = a;
            axis = i;
            sign = sg;
        }
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    // The box lies wholly behind the origin.
    if (t1 < 0) return false;
    // The exit is known to lie ahead here, so a negative entry means that the ray starts inside.
    // That is reported through the flag and not as a hit.
    inside = t0 < 0;
    if (inside || t0 > maxT) return false;
    t = t0;
    n = Vec3(0);
    n[axis] = sign;
    return true;
}

// Solves t² + 2bt + cc = 0 for the nearer root. From 5 m away, aimed at the centre of a unit
// sphere, b = -5 and cc = 24, so disc = 1 and t = 4.
bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float maxT, float& t, Vec3& n, bool& inside) {
    const Vec3 oc = o - c;
    const float b = glm::dot(oc, d);
    const float cc = glm::dot(oc, oc) - r * r;
    inside = cc < 0;
    if (inside) return false;
    if (b > 0) return false;  // outside and moving away
    const float disc = b * b - cc;
    if (disc < 0) return false;
    const float tt = -b - std::sqrt(disc);
    if (tt > maxT) return false;
    // Rounding can put the root just below zero when the origin is on the surface.
    t = std::max(tt, 0.0f);
    n = glm::normalize(o + d * t - c);
    return true;
}

Vec3 ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p, float* param = nullptr) {
    const Vec3 ab = b - a;
    const float l2 = glm::dot(ab, ab);
    // A segment of almost no length counts as its point a, which avoids dividing by zero.
    float u = l2 > kEps ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
    if (param) *param = u;
    return a + ab * u;
}

// Closest points between segments p1q1 and p2q2 (Ericson, Real-Time Collision Detection 5.1.9).
void ClosestSegSeg(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& c1, Vec3& c2) {
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    // Both segments are points, so s and t stay 0 and the start points are the answer.
    if (a <= kEps && e <= kEps) {
    } else if (a <= kEps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2), denom = a * e - b * b;
            // Parallel segments make denom vanish and have no single closest pair, so s starts at
            // 0 and t is derived from it.
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // s was solved for an unclamped t. Once t is held at an end of the second segment, s
            // has to be projected again onto the first for that end point.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

bool RayCapsule(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float r, float maxT, float& t, Vec3& n,
                bool& inside) {
    const Vec3 q = ClosestOnSegment(a, b, o);
    // Tested up front so that each surface test below can assume a start outside the capsule.
    inside = glm::dot(o - q, o - q) < r * r;
    if (inside) return false;
    float best = std::numeric_limits<float>::infinity();
    Vec3 bn(0);
    // Side of the cylinder.
    const Vec3 ba = b - a, oa = o - a;
    const float baba = glm::dot(ba, ba), bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
    const float rdoa = glm::dot(d, oa), oaoa = glm::dot(oa, oa);
    const float A = baba - bard * bard;
    // A ray along the axis cannot cross the side, and a capsule of no length has none; the end
    // spheres handle both.
    if (baba > kEps && A > kEps) {
        const float B = baba * rdoa - baoa * bard;
        const float C = baba * oaoa - baoa * baoa - r * r * baba;
        const float h = B * B - A * C;
        if (h >= 0) {
            const float tt = (-B - std::sqrt(h)) / A;
            const float y = baoa + tt * bard;
            // y is the position along the axis scaled by the squared axis length, so 0 to baba
            // lies between the ends. Hits beyond that belong to the end spheres.
            if (tt >= 0 && y > 0 && y < baba) {
                best = tt;
                bn = (oa + d * tt - ba * (y / baba)) / r;
            }
        }
    }
    bool in2 = false;
    float ts;
    Vec3 ns;
    if (RaySphere(o, d, a, r, maxT, ts, ns, in2) && ts < best) best = ts, bn = ns;
    if (RaySphere(o, d, b, r, maxT, ts, ns, in2) && ts < best) best = ts, bn = ns;
    // The side test does not look at maxT, so the limit is applied here.
    if (best > maxT) return false;
    t = best;
    n = glm::normalize(bn);
    return true;
}

// Ray against a box centred at the origin rounded by radius r (the box swept by a sphere):
// the union of the box grown along each axis and a capsule on each edge.
bool RayLocalRoundedBox(const Vec3& o, const Vec3& d, const Vec3& h, float r, float maxT, float& t, Vec3& n) {
    // A piece that contains the origin reports no hit, so callers must rule out an initial overlap
    // before relying on this.
    float best = std::numeric_limits<float>::infinity();
    Vec3 bn(0);
    bool inside = false;
    // Each grown box pushes one pair of faces out by r and leaves the others in place. Growing all
    // axes at once would fill in the rounded edges and corners.
    for (int i = 0; i < 3; ++i) {
        Vec3 g = h;
        g[i] += r;
        float tt;
        Vec3 nn;
        if (RayLocalBox(o, d, g, maxT, tt, nn, inside) && tt < best) best = tt, bn = nn;
    }
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        // The bits of s choose the signs on the other two axes: s = 2 gives -h[j] and +h[k]. Four
        // edges on each of three axes make twelve, and the capsule ends round the corners.
        for (int s = 0; s < 4; ++s) {
            Vec3 p(0);
            p[j] = (s & 1) ? h[j] : -h[j];
            p[k] = (s & 2) ? h[k] : -h[k];
            Vec3 p0 = p, p1 = p;
            p0[i] = -h[i];
            p1[i] = h[i];
            float tt;
            Vec3 nn;
            bool in2 = false;
            if (RayCapsule(o, d, p0, p1, r, maxT, tt, nn, in2) && tt < best) best = tt, bn = nn;
        }
    }
    if (best > maxT) return false;
    t = best;
    n = bn;
    return true;
}

float SqDistPointBoxLocal(const Vec3& p, const Vec3& h) {
    const Vec3 q = glm::clamp(p, -h, h) - p;
    return glm::dot(q, q);
}

// Sphere (local centre p, radius r) against a box centred at the origin.
bool SphereBoxLocal(const Vec3& p, float r, const Vec3& h, Vec3& n, float& depth, Vec3& point) {
    const Vec3 q = glm::clamp(p, -h, h);
    const Vec3 dv = p - q;
    const float d2 = glm::dot(dv, dv);
    if (d2 > r * r) return false;
    // The offset gives a usable normal only if it has some length. A centre on or inside the
    // surface goes to the face case below.
    if (d2 > kEps * kEps) {
        const float d = std::sqrt(d2);
        n = dv / d;
        depth = r - d;
        point = q;
        return true;
    }
    // Centre inside: leave through the nearest face.
    int axis = 0;
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // With half size 1, centre (0.8, 0, 0) and radius 0.5, X has the least way out at 0.2, so
        // the depth is 0.7 and the point is (1, 0, 0).
        const float f = h[i] - std::abs(p[i]);
        if (f < best) best = f, axis = i;
    }
    n = Vec3(0);
    n[axis] = p[axis] >= 0 ? 1.0f : -1.0f;
    depth = best + r;
    point = p;
    point[axis] = n[axis] * h[axis];
    return true;
}

bool SphereSphere(const Vec3& ca, float ra, const Vec3& cb, float rb, Vec3& n, float& depth, Vec3& point) {
    const Vec3 dv = ca - cb;
    const float d2 = glm::dot(dv, dv), rs = ra + rb;
    if (d2 > rs * rs) return false;
    const float d = std::sqrt(d2);
    // Coincident centres give no direction, so up is chosen.
    n = d > kEps ? dv / d : Vec3(0, 1, 0);
    depth = rs - d;
    point = cb + n * rb;
    return true;
}

// Separating axes of two boxes: the faces of each (A's and B's in turn), then the cross
// products of A's axes with B's. Every axis is worked out side by side with the others (lanes
// of one array, which the compiler turns into vector code), each by the same operations in the
// same order as alone; the choice then walks them in that order, so the first separating axis
// ends it and the shallowest overlap wins, cross axes only when clearly shallower.
bool BoxBox(const Shape& A, const Shape& B, Vec3& normal, float& depth, Vec3& point) {
    // Sixteen lanes, the last one idle, so that every loop is whole vectors.
    constexpr int kAxes = 15, kLanes = 16;
    const Vec3* ax = A.axis;
    const Vec3* bx = B.axis;
    alignas(16) float x[kLanes], y[kLanes], z[kLanes];
    for (int i = 0; i < 3; ++i) {
        x[2 * i] = ax[i].x, y[2 * i] = ax[i].y, z[2 * i] = ax[i].z;
        x[2 * i + 1] = bx[i].x, y[2 * i + 1] = bx[i].y, z[2 * i + 1] = bx[i].z;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const Vec3 c = glm::cross(ax[i], bx[j]);
            x[6 + 3 * i + j] = c.x, y[6 + 3 * i + j] = c.y, z[6 + 3 * i + j] = c.z;
        }
    x[kAxes] = y[kAxes] = z[kAxes] = 1;
    alignas(16) float len[kLanes];
    for (int t = 0; t < kLanes; ++t) len[t] = x[t] * x[t] + y[t] * y[t] + z[t] * z[t];
#if defined(__SSE2__)
    // The same correctly rounded root as std::sqrt, four at a time.
    for (int t = 0; t < kLanes; t += 4) _mm_store_ps(len + t, _mm_sqrt_ps(_mm_load_ps(len + t)));
#else
    for (float& l : len) l = std::sqrt(l);
#endif
    for (int t = 0; t < kLanes; ++t) x[t] /= len[t], y[t] /= len[t], z[t] /= len[t];
    const Vec3 dc = A.center - B.center;
    alignas(16) float over[kLanes], dist[kLanes];
    for (int t = 0; t < kLanes; ++t) {
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += std::abs(x[t] * ax[i].x + y[t] * ax[i].y + z[t] * ax[i].z) * A.half[i];
            rb += std::abs(x[t] * bx[i].x + y[t] * bx[i].y + z[t] * bx[i].z) * B.half[i];
        }
        dist[t] = x[t] * dc.x + y[t] * dc.y + z[t] * dc.z;
        over[t] = ra + rb - std::abs(dist[t]);
    }
    float best = std::numeric_limits<float>::infinity();
    Vec3 bestAxis(0, 1, 0);
    for (int t = 0; t < kAxes; ++t) {
        if (len[t] < 1e-5f) continue;  // parallel edges: no axis
        const float o = over[t];
        if (o < 0) return false;
        const float biased = o * (t < 6 ? 1.0f : 1.05f);
        if (biased < best) {
            best = biased;
            depth = o;
            const Vec3 L(x[t], y[t], z[t]);
            bestAxis = dist[t] >= 0 ? L : -L;
        }
    }
    normal = bestAxis;
    point = shapes::ClosestPoint(B, A.center);
    return true;
}


}  // namespace

Shape Shape::MakeBox(const Vec3& c, const Vec3& h, const Quat& q) {
    Shape s;
    s.kind = ShapeKind::Box;
    s.center = c;
    s.half = glm::abs(h);
    s.rotation = q;
    for (int i = 0; i < 3; ++i) s.axis[i] = BoxAxis(s, i);
    s.inverse = glm::inverse(q);
    return s;
}

Shape Shape::MakeSphere(const Vec3& c, float r) {
    Shape s;
    s.kind = ShapeKind::Sphere;
    s.center = c;
    s.radius = std::abs(r);
    return s;
}

Shape Shape::MakeCapsule(const Vec3& a, const Vec3& b, float r) {
    Shape s;
    s.kind = ShapeKind::Capsule;
    s.a = a;
    s.b = b;
    s.center = (a + b) * 0.5f;
    s.radius = std::abs(r);
    return s;
}

Bounds Shape::Aabb() const {
    switch (kind) {
        case ShapeKind::Box: {
            Vec3 e(0);
            for (int i = 0; i < 3; ++i) e += glm::abs(axis[i]) * half[i];
            Bounds bb;
            bb.center = center;
            bb.extents = e;
            return bb;
        }
        case ShapeKind::Sphere: {
            Bounds bb;
            bb.center = center;
            bb.extents = Vec3(radius);
            return bb;
        }
        case ShapeKind::Capsule:
            return Bounds::FromMinMax(glm::min(a, b) - Vec3(radius), glm::max(a, b) + Vec3(radius));
    }
    return {};
}

namespace shapes {

bool Ray(const Shape& s, const Vec3& o, const Vec3& d, float maxT, float& t, Vec3& n) {
    bool inside = false;
    switch (s.kind) {
        case ShapeKind::Box: {
            const Quat& inv = s.inverse;
            if (!RayLocalBox(inv * (o - s.center), inv * d, s.half, maxT, t, n, inside)) return false;
            n = s.rotation * n;
            return true;
        }
        case ShapeKind::Sphere:
            return RaySphere(o, d, s.center, s.radius, maxT, t, n, inside);
        case ShapeKind::Capsule:
            return RayCapsule(o, d, s.a, s.b, s.radius, maxT, t, n, inside);
    }
    return false;
}

Vec3 ClosestPoint(const Shape& s, const Vec3& p) {
    switch (s.kind) {
        case ShapeKind::Box: {
            const Quat& inv = s.inverse;
            return s.center + s.rotation * glm::clamp(inv * (p - s.center), -s.half, s.half);
        }
        case ShapeKind::Sphere: {
            const Vec3 dv = p - s.center;
            const float l = glm::length(dv);
            return l <= s.radius ? p : s.center + dv * (s.radius / l);
        }
        case ShapeKind::Capsule: {
            const Vec3 q = ClosestOnSegment(s.a, s.b, p);
            const Vec3 dv = p - q;
            const float l = glm::length(dv);
            return l <= s.radius ? p : q + dv * (s.radius / l);
        }
    }
    return p;
}

bool SphereSweep(const Shape& s, const Vec3& o, float r, const Vec3& d, float maxT, float& t, Vec3& n, Vec3& point) {
    if (OverlapSphere(s, o, r)) {
        t = 0;
        n = -d;
        point = ClosestPoint(s, o);
        return true;
    }
    bool inside = false;
    bool hit = false;
    switch (s.kind) {
        case ShapeKind::Box: {
            const Quat& inv = s.inverse;
            hit = RayLocalRoundedBox(inv * (o - s.center), inv * d, s.half, r, maxT, t, n);
            if (hit) n = s.rotation * n;
            break;
        }
        case ShapeKind::Sphere:
            hit = RaySphere(o, d, s.center, s.radius + r, maxT, t, n, inside);
            break;
        case ShapeKind::Capsule:
            hit = RayCapsule(o, d, s.a, s.b, s.radius + r, maxT, t, n, inside);
            break;
    }
    if (hit) point = o + d * t - n * r;
    return hit;
}

bool BoxSweep(const Shape& s, const Vec3& c, const Vec3& h, const Vec3& d, float maxT, float& t, Vec3& n, Vec3& point) {
    // The identity rotation means that the moving box is aligned with the world axes, which the
    // steps below rely on.
    if (OverlapBox(s, c, h, Quat(1, 0, 0, 0))) {
        t = 0;
        n = -d;
        point = ClosestPoint(s, c);
        return true;
    }
    bool inside = false;
    if (s.kind == ShapeKind::Sphere) {
        // The sphere seen from the box: a ray backwards against the box rounded by its radius.
        if (!RayLocalRoundedBox(s.center - c, -d, h, s.radius, maxT, t, n)) return false;
        // The normal came out pointing from the moving box to the sphere. Negated, it faces the
        // box, and following it from the sphere's centre gives the contact point.
        n = -n;
        point = s.center + n * s.radius;
        return true;
    }
    // Boxes and capsules are swept as their world-aligned bounds. Growing those by h reduces the
    // moving box to a ray from its centre.
    const Bounds bb = s.Aabb();
    if (!RayLocalBox(c - bb.center, d, bb.extents + h, maxT, t, n, inside)) return false;
    // n has one non-zero component, so n * h steps from the box's centre to its leading face. The
    // clamp then brings the other two coordinates within the target's bounds.
    point = glm::clamp(c + d * t - n * h, bb.min(), bb.max());
    return true;
}

bool OverlapSphere(const Shape& s, const Vec3& c, float r) {
    switch (s.kind) {
        case ShapeKind::Box: {
            const Quat& inv = s.inverse;
            return SqDistPointBoxLocal(inv * (c - s.center), s.half) <= r * r;
        }
        case ShapeKind::Sphere: {
            const float rs = r + s.radius;
            return glm::dot(c - s.center, c - s.center) <= rs * rs;
        }
        case ShapeKind::Capsule: {
            const Vec3 q = ClosestOnSegment(s.a, s.b, c);
            const float rs = r + s.radius;
            return glm::dot(c - q, c - q) <= rs * rs;
        }
    }
    return false;
}

Vec3 SegmentPointNearestBox(const Vec3& a, const Vec3& b, const Vec3& h) {
    // The squared distance to the box along the segment is a sum of per-axis terms, each zero
    // while that coordinate is within the slab and quadratic outside it; between the points
    // where a coordinate crosses a slab face the sum is one quadratic. Minimise each piece.
    const Vec3 d = b - a;
    float cuts[8];
    int n = 0;
    cuts[n++] = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) continue;
        for (const float face : {-h[i], h[i]}) {
            const float u = (face - a[i]) / d[i];
            if (u > 0 && u < 1) cuts[n++] = u;
        }
    }
    cuts[n++] = 1;
    std::sort(cuts, cuts + n);
    float bestU = 0, bestD = std::numeric_limits<float>::infinity();
    for (int k = 0; k + 1 < n; ++k) {
        const float lo = cuts[k], hi = cuts[k + 1];
        const float mid = 0.5f * (lo + hi);
        // Which face each coordinate is beyond on this piece (0: inside the slab).
        float num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            const float x = a[i] + d[i] * mid;
            float face;
            if (x > h[i]) face = h[i];
            else if (x < -h[i]) face = -h[i];
            else continue;
            num -= d[i] * (a[i] - face);
            den += d[i] * d[i];
        }
        const float u = den > 1e-20f ? std::clamp(num / den, lo, hi) : lo;
        const float dist = SqDistPointBoxLocal(a + d * u, h);
        if (dist < bestD) bestD = dist, bestU = u;
    }
    if (bestD > kEps) return a + d * bestU;
    // Inside the box the distance is flat: prefer the point of the part inside that is nearest
    // the centre (the segment's point nearest the centre may lie outside an elongated box).
    float lo = 0, hi = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) continue;
        float t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0), hi = std::min(hi, t1);
    }
    float u = 0;
    ClosestOnSegment(a, b, Vec3(0), &u);
    if (lo <= hi) u = std::clamp(u, lo, hi);
    else u = bestU;  // touching within rounding only
    return a + d * u;
}

bool OverlapBox(const Shape& s, const Vec3& c, const Vec3& h, const Quat& q) {
    const Shape box = Shape::MakeBox(c, h, q);
    Vec3 n, p;
    float depth;
    // Only the yes or no is used; the contact details are dropped.
    return Penetration(box, s, n, depth, p);
}

bool Penetration(const Shape& A, const Shape& B, Vec3& normal, float& depth, Vec3& point) {
    // Round shapes reduce to their cores: a point (sphere) or a segment (capsule).
    auto isRound = [](const Shape& s) { return s.kind != ShapeKind::Box; };
    auto coreA = [](const Shape& s) { return s.kind == ShapeKind::Sphere ? s.center : s.a; };
    auto coreB = [](const Shape& s) { return s.kind == ShapeKind::Sphere ? s.center : s.b; };
    if (isRound(A) && isRound(B)) {
        Vec3 ca, cb;
        ClosestSegSeg(coreA(A), coreB(A), coreA(B), coreB(B), ca, cb);
        return SphereSphere(ca, A.radius, cb, B.radius, normal, depth, point);
    }
    if (A.kind == ShapeKind::Box && B.kind == ShapeKind::Box) return BoxBox(A, B, normal, depth, point);
    // One box and one round shape.
    const bool aIsBox = A.kind == ShapeKind::Box;
    const Shape& box = aIsBox ? A : B;
    const Shape& round = aIsBox ? B : A;
    const Quat& inv = box.inverse;
    const Vec3 la = inv * (coreA(round) - box.center);
    const Vec3 p = round.kind == ShapeKind::Sphere ? la
                                                   : SegmentPointNearestBox(la, inv * (coreB(round) - box.center), box.half);
    Vec3 n, pt;
    if (!SphereBoxLocal(p, round.radius, box.half, n, depth, pt)) return false;
    n = box.rotation * n;  // from the box towards the round shape
    point = box.center + box.rotation * pt;
    normal = aIsBox ? -n : n;
    return true;
}

}  // namespace shapes
}  // namespace oc
