#pragma once
// What the stage's vehicles tell the rest of the stage, one set per engine. Vehicles raise these
// and include nothing of who listens: the population registry counts and caches them, the law
// enforcer scores what the player does to them. Traffic therefore runs, and is tested, with or
// without the police.
//
// Each event is raised at once, on the main thread, from the vehicle's own handler; a listener
// that is gone unsubscribes at its destruction.

#include <functional>
#include <optional>

#include "engine/core/Event.h"

namespace oc {
class Engine;
class Object;
class ThirdPersonCamera;
class VehicleCamera;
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

    // The two views the player's driver switches between when it takes or leaves a seat.
    struct DrivingViews {
        oc::ThirdPersonCamera* onFoot = nullptr;  // the third-person camera, enabled on foot
        oc::VehicleCamera* driving = nullptr;     // the vehicle follow camera, enabled while driving
    };
    // Set by whoever holds the stage's cameras (the population registry); unset, or empty
    // once that holder is gone, and a seat change switches neither views nor controls.
    std::function<std::optional<DrivingViews>()> drivingViews;
    std::optional<DrivingViews> CurrentDrivingViews() const {
        return drivingViews ? drivingViews() : std::nullopt;
    }

    // The set of the current engine.
    static VehicleEvents& Get();
};
