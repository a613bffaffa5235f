#pragma once
// Waypoint: one point of a walking network, on a child object of its waypoint area, with
// links to the waypoints one may walk to next.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {

class Waypoint : public Component {
    OC_COMPONENT(Waypoint)
public:
    std::vector<Ref<Waypoint>> neighbours;
    float radius = 1;  // metres; arriving within it counts as reached

    Vec3 position() const;

    static void DeclareFields(Fields<Waypoint>& f) {
        f.Add("neighbours", &Waypoint::neighbours);
        f.Add("radius", &Waypoint::radius);
    }
};

}  // namespace oc
