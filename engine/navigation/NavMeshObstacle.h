#pragma once
// NavMeshObstacle: marks a moving thing (the player, a car) that agents should keep clear of.
// The game switches it with its enabled flag; it does not carve the built mesh.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {

class NavMeshObstacle : public Component {
    OC_COMPONENT(NavMeshObstacle)
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    bool carving = false;
    static void DeclareFields(Fields<NavMeshObstacle>& f) {
        f.Add("center", &NavMeshObstacle::center);
        f.Add("size", &NavMeshObstacle::size);
        f.Add("carving", &NavMeshObstacle::carving);
    }
};

}  // namespace oc
