#pragma once
// What the stage's vehicles tell the rest of the stage, one set per engine. Vehicles raise these
// and include nothing of who listens: the population registry counts and caches them, the law
// enforcer scores what the player does to them. Traffic therefore runs, and is tested, with or
// without the police.
//
// Each event is raised at once, on the main thread, from the vehicle's own handler; a listener
// that is gone unsubscribes at its destruction.

#include <functional>

#include "engine/core/Event.h"

namespace oc {
class Engine;
class Object;
}  // namespace oc

class ExtraVehicleControl;
class VehicleComponent;

struct VehicleEvents {
    // A vehicle became active or inactive in the scene (spawned, reused, parked away).
    oc::Event<ExtraVehicleControl&> Enabled;
    oc::Event<ExtraVehicleControl&> Disabled;
    // A vehicle went back to be reused (inactive, full health).
    oc::Event<ExtraVehicleControl&> Recycled;
    // A civilian driver was thrown out of the seat; thief is who took it, null when unknown.
    oc::Event<VehicleComponent&, oc::Object*> Stolen;
    // The player hurt a vehicle that traffic drives: the share of its full health dealt (0..1).
    oc::Event<ExtraVehicleControl&, float> HurtByPlayer;

    // The object traffic measures the player's distance to, as the stage's population sees it;
    // unset or null falls back to the stage's player.
    std::function<oc::Object*()> trafficPlayer;

    // The set of the current engine.
    static VehicleEvents& Get();
};
