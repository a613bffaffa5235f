#pragma once
// Results of navigation queries.

#include <vector>

#include "engine/core/Math.h"

namespace oc {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vec3> corners;  // start, each turn, end (the nearest reachable point if partial)
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

struct NavMeshHit {
    Vec3 position{0, 0, 0};  // the nearest point on the mesh
    float distance = 0;      // from the source, metres
    bool hit = false;
    int mask = 0;            // area bit of the polygon found
};

}  // namespace oc
