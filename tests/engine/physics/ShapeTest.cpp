#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/physics/PhysicsGrid.h"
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

// Box against box as the solver worked it before: one separating axis after another.
bool AxisByAxis(const oc::Shape& A, const oc::Shape& B, Vec3& normal, float& depth, Vec3& point) {
    const Vec3* ax = A.axis;
    const Vec3* bx = B.axis;
    const Vec3 dc = A.center - B.center;
    float best = std::numeric_limits<float>::infinity();
    Vec3 bestAxis(0, 1, 0);
    auto test = [&](Vec3 L, float bias) {
        const float l = glm::length(L);
        if (l < 1e-5f) return true;
        L /= l;
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += std::abs(glm::dot(L, ax[i])) * A.half[i];
            rb += std::abs(glm::dot(L, bx[i])) * B.half[i];
        }
        const float dist = glm::dot(L, dc);
        const float o = ra + rb - std::abs(dist);
        if (o < 0) return false;
        if (o * bias < best) {
            best = o * bias;
            depth = o;
            bestAxis = dist >= 0 ? L : -L;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(ax[i], 1.0f) || !test(bx[i], 1.0f)) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(glm::cross(ax[i], bx[j]), 1.05f)) return false;
    normal = bestAxis;
    point = oc::shapes::ClosestPoint(B, A.center);
    return true;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const Vec3& a, const Vec3& b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

// Cars on the street, in each other and on the ground: the same answer to the last bit, for
// rotated boxes, boxes sharing an axis (parallel edges give no cross axis) and boxes apart.
TEST(ShapeTest, BoxAgainstBoxGivesTheAxisByAxisAnswerToTheBit) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-3.0f, 3.0f), size(0.1f, 3.0f), angle(-3.2f, 3.2f);
    int hits = 0;
    for (int i = 0; i < 20'000; ++i) {
        const int kind = i % 4;  // both turned freely; about the vertical only; one unturned; both unturned
        auto turn = [&](bool any) {
            if (kind == 3 || (kind == 2 && any)) return oc::Quat(1, 0, 0, 0);
            const Vec3 axis = kind == 0 ? Vec3(pos(rng), pos(rng), pos(rng)) : Vec3(0, 1, 0);
            return glm::length(axis) > 1e-3f ? glm::angleAxis(angle(rng), glm::normalize(axis)) : oc::Quat(1, 0, 0, 0);
        };
        const oc::Shape a = oc::Shape::MakeBox(Vec3(pos(rng), pos(rng), pos(rng)), Vec3(size(rng), size(rng), size(rng)), turn(false));
        const oc::Shape b = oc::Shape::MakeBox(Vec3(pos(rng), pos(rng), pos(rng)), Vec3(size(rng), size(rng), size(rng)), turn(true));
        Vec3 n0(9), p0(9), n1(9), p1(9);
        float d0 = 9, d1 = 9;
        const bool met = oc::shapes::Penetration(a, b, n0, d0, p0);
        ASSERT_EQ(met, AxisByAxis(a, b, n1, d1, p1)) << "case " << i;
        if (!met) continue;
        ++hits;
        ASSERT_TRUE(SameBits(d0, d1) && SameBits(n0, n1) && SameBits(p0, p1)) << "case " << i;
    }
    EXPECT_GT(hits, 2'000);
}

// The grid's cell of a coordinate is its floor, clamped far out; NaN is cell 0.
TEST(ShapeTest, GridCellsAreTheFloorOfTheCoordinate) {
    const oc::PhysicsGrid grid(16.0f);
    const float values[] = {0.0f, -0.0f, 15.999f, 16.0f, -0.001f, -16.0f, -16.001f, 1e-30f, -1e-30f, 8.4e6f * 16,
                            -8.4e6f * 16, 1.5e10f, -1.5e10f, 1.6e10f, -1.6e10f, 1e30f, -1e30f};
    for (const float v : values)
        EXPECT_EQ(grid.CellOf(v), static_cast<int>(std::clamp(std::floor(v / 16.0f), -1.0e9f, 1.0e9f))) << v;
    EXPECT_EQ(grid.CellOf(std::numeric_limits<float>::infinity()), 1'000'000'000);
    EXPECT_EQ(grid.CellOf(-std::numeric_limits<float>::infinity()), -1'000'000'000);
    EXPECT_EQ(grid.CellOf(std::numeric_limits<float>::quiet_NaN()), 0);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> any(-5000.0f, 5000.0f);
    for (int i = 0; i < 100'000; ++i) {
        const float v = any(rng);
        ASSERT_EQ(grid.CellOf(v), static_cast<int>(std::floor(v * (1.0f / 16.0f)))) << v;
    }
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

// A cell lists its ids in the order they came, a removal moving the last into the gap, whether
// they sit in the cell's own record or past it; cells made ahead and cells made on entry alike,
// through growing past the record's room and shrinking back into it.
TEST(ShapeTest, GridCellsKeepTheirIdsInOrderAcrossTheirRoom) {
    oc::PhysicsGrid grid(16.0f);
    const oc::PhysicsGrid::CellRange ahead{0, 0, 0, 0}, beyond{40, 40, 40, 40};
    grid.Insert(1000, oc::PhysicsGrid::CellRange{0, 0, 3, 3});
    grid.Ready();
    grid.Remove(1000, oc::PhysicsGrid::CellRange{0, 0, 3, 3});
    std::vector<std::uint32_t> model[2];
    const oc::PhysicsGrid::CellRange ranges[2] = {ahead, beyond};
    auto listed = [&](const oc::PhysicsGrid::CellRange& r) {
        std::vector<std::uint32_t> ids;
        const oc::PhysicsGrid::Cell* cell = grid.CellAt(r.x0, r.z0);
        if (cell) cell->Each([&](std::uint32_t id) { return ids.push_back(id), true; });
        return ids;
    };
    std::mt19937 rng(11);
    std::uint32_t next = 0;
    for (int step = 0; step < 4'000; ++step) {
        const int c = static_cast<int>(rng() % 2);
        std::vector<std::uint32_t>& m = model[c];
        // Swings between empty and about 60 ids, so the lists cross the record's room often.
        const bool add = m.empty() || (step / 300 % 2 == 0 ? rng() % 4 != 0 : rng() % 4 == 0);
        if (add) {
            grid.Insert(next, ranges[c]);
            m.push_back(next++);
        } else {
            const std::size_t at = rng() % m.size();
            grid.Remove(m[at], ranges[c]);
            m[at] = m.back();
            m.pop_back();
        }
        ASSERT_EQ(listed(ranges[c]), m) << "step " << step;
        ASSERT_EQ(grid.CellAt(ranges[c].x0, ranges[c].z0)->size(), m.size());
    }
    EXPECT_EQ(listed(ahead), model[0]);
    EXPECT_EQ(listed(beyond), model[1]);
}
