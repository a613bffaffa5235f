#pragma once
// Results of navigation queries.

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace oc {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
    // Room made for corners with the path, so the paths that follow (guides and walkers plan
    // again every few seconds) fit without reallocating; a longer one grows it.
    static constexpr std::size_t kReservedCorners = 64;

    NavMeshPath() { corners.reserve(kReservedCorners); }

    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vec3> corners;  // start, each turn, end (the nearest reachable point if partial)
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    // Makes room for n points in points (a copy of a path's corners), with the same headroom.
    static void Reserve(std::vector<Vec3>& points, std::size_t n) {
        if (points.capacity() < n) points.reserve(n < kReservedCorners ? kReservedCorners : n);
    }
};

struct NavMeshHit {
    Vec3 position{0, 0, 0};  // the nearest point on the mesh
    float distance = 0;      // from the source, metres
    bool hit = false;
    int mask = 0;            // area bit of the polygon found
};

}  // namespace oc
