#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/physics/Shape.h"

namespace {

using oc::Vec3;

float SqDistToBox(const Vec3& p, const Vec3& h) {
    const Vec3 q = glm::clamp(p, -h, h) - p;
    return glm::dot(q, q);
}

// The search the solver used before: a ternary search on the convex distance along the segment.
Vec3 SearchedPoint(const Vec3& a, const Vec3& b, const Vec3& h) {
    float lo = 0, hi = 1;
    for (int it = 0; it < 40; ++it) {
        const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (SqDistToBox(a + (b - a) * m1, h) <= SqDistToBox(a + (b - a) * m2, h)) hi = m2;
        else lo = m1;
    }
    return a + (b - a) * ((lo + hi) * 0.5f);
}

// The same comparison on a million cases runs in bench_physics (its "shape_check" line).
TEST(ShapeTest, SegmentNearestBoxMatchesTheSearchOnRandomCases) {
#ifdef OVERCITY_SANITIZE_BUILD
    constexpr int kCases = 20'000;
#else
    constexpr int kCases = 200'000;
#endif
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> pos(-6.0f, 6.0f), size(0.05f, 4.0f), len(0.0f, 4.0f);
    int worse = 0;
    float worst = 0;
    for (int i = 0; i < kCases; ++i) {
        const Vec3 h(size(rng), size(rng), size(rng));
        const Vec3 a(pos(rng), pos(rng), pos(rng));
        Vec3 dir(pos(rng), pos(rng), pos(rng));
        // Every tenth segment runs along an axis, as a standing capsule does.
        if (i % 10 == 0) dir = Vec3(0, 1, 0);
        const Vec3 b = a + (glm::length(dir) > 1e-6f ? glm::normalize(dir) : Vec3(0, 1, 0)) * len(rng);
        const float exact = SqDistToBox(oc::shapes::SegmentPointNearestBox(a, b, h), h);
        const float searched = SqDistToBox(SearchedPoint(a, b, h), h);
        const float excess = std::sqrt(exact) - std::sqrt(searched);
        if (excess > 1e-4f) ++worse;
        worst = std::max(worst, excess);
    }
    EXPECT_EQ(worse, 0) << "closed form farther than the search by up to " << worst << " m";
}

TEST(ShapeTest, SegmentNearestBoxCases) {
    const Vec3 h(1, 1, 1);
    struct Case {
        const char* what;
        Vec3 a, b, expected;
    };
    const Case cases[] = {
        {"standing above the top face", {0.3f, 1.5f, 0.2f}, {0.3f, 3.5f, 0.2f}, {0.3f, 1.5f, 0.2f}},
        {"lying along the top face: the first nearest point", {-3, 1.5f, 0}, {3, 1.5f, 0}, {-1, 1.5f, 0}},
        {"passing a vertical edge", {3, 0, 1}, {1, 0, 3}, {2, 0, 2}},
        {"through the box: nearest the centre", {-3, 0.5f, 0}, {3, 0.5f, 0}, {0, 0.5f, 0}},
        {"a point, not a segment", {2, 2, 2}, {2, 2, 2}, {2, 2, 2}},
        {"ending short of the box", {5, 0, 0}, {3, 0, 0}, {3, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 p = oc::shapes::SegmentPointNearestBox(c.a, c.b, h);
        EXPECT_LT(glm::length(p - c.expected), 1e-4f) << c.what << ": got " << p.x << ", " << p.y << ", " << p.z;
    }
}

}  // namespace
