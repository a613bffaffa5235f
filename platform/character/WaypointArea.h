#pragma once
// WaypointArea: a walking network (pedestrians wander it, guards patrol it). Its waypoints are
// the Waypoint components on its children, in child order, plus any added by code (the city
// generator). A waypoint without links leads to any other waypoint of the area.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {

class Random;
class Waypoint;

class WaypointArea : public Component {
    OC_COMPONENT(WaypointArea)
public:
    const std::vector<Waypoint*>& waypoints();
    // Creates a waypoint child at a world position; link it with Link.
    Waypoint* AddWaypoint(const Vec3& position, float radius = 1);
    static void Link(Waypoint& a, Waypoint& b);
    // The waypoint nearest to a point, or null for an empty area.
    Waypoint* Nearest(const Vec3& p);
    // A waypoint to go to after current (one of its links, else any other), drawn with the
    // engine's randomness; avoid, when given and another choice exists, is not picked (no
    // turning back). Null for an empty area.
    Waypoint* Next(Waypoint* current, Random& random, Waypoint* avoid = nullptr);

    void OnCreate() override;

private:
    void Collect();
    std::vector<Ref<Waypoint>> refs_;
    std::vector<Waypoint*> live_;
    std::vector<Waypoint*> options_;  // Next's choices, storage kept
    bool dirty_ = true;
};

}  // namespace oc
