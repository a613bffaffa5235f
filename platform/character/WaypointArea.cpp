/*
 * Keeps the list of an area's waypoints and chooses among them. The child search waits for the
 * first use after OnCreate marks the list dirty; refs_ then holds its result, and waypoints()
 * rebuilds live_ from it on each call. Nearest goes through that list, and so does Next when
 * current offers no links.
 */
#include "platform/character/WaypointArea.h"

#include "engine/core/Engine.h"
#include "platform/character/Waypoint.h"

namespace oc {

OC_REGISTER_COMPONENT(WaypointArea)

void WaypointArea::OnCreate() { dirty_ = true; }

void WaypointArea::Collect() {
    refs_.clear();
    std::vector<Waypoint*> found;
    object().GetComponentsInChildren(found, true);
    for (Waypoint* w : found) refs_.push_back(w);
    dirty_ = false;
}

// The returned vector is refilled by the next call, including those made by Nearest and Next, so
// don't hold on to it across them.
const std::vector<Waypoint*>& WaypointArea::waypoints() {
    if (dirty_) Collect();
    live_.clear();
    for (auto& r : refs_)
        if (Waypoint* w = r.get()) live_.push_back(w);
    return live_;
}

Waypoint* WaypointArea::AddWaypoint(const Vec3& position, float radius) {
    Object* o = engine().world().CreateObject("Waypoint", &transform());
    o->transform().SetPosition(position);
    auto* w = o->AddComponent<Waypoint>();
    w->radius = radius;
    // While the list is dirty, the coming Collect finds the new child by itself.
    if (!dirty_) refs_.push_back(w);
    return w;
}

void WaypointArea::Link(Waypoint& a, Waypoint& b) {
    a.neighbours.push_back(&b);
    b.neighbours.push_back(&a);
}

Waypoint* WaypointArea::Nearest(const Vec3& p) {
    Waypoint* best = nullptr;
    float bestD = 0;
    for (Waypoint* w : waypoints()) {
        const Vec3 d = w->position() - p;
        const float dd = glm::dot(d, d);
        if (!best || dd < bestD) {
            best = w;
            bestD = dd;
        }
    }
    return best;
}

Waypoint* WaypointArea::Next(Waypoint* current, Random& random, Waypoint* avoid) {
    std::vector<Waypoint*>& options = options_;
    options.clear();
    if (current)
        for (auto& n : current->neighbours)
            if (Waypoint* w = n.get()) options.push_back(w);
    // With no current, or none of its links alive, the whole area is open.
    if (options.empty())
        for (Waypoint* w : waypoints())
            if (w != current) options.push_back(w);
    if (options.empty()) return current;
    if (options.size() > 1 && avoid) std::erase(options, avoid);
    return options[static_cast<std::size_t>(random.Range(0, static_cast<int>(options.size())))];
}

}  // namespace oc
