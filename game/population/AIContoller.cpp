/*
 * Keeps the books on spawned vehicles and characters: a live vehicle count, caps per tag and
 * caches for reuse. Vehicles report through VehicleEvents, whose handlers adjust the count or fill
 * the cache. Callers ask CheckCanSpawn, report changes with UpdateTagSpawn and draw from the
 * caches. In the other direction it lends VehicleEvents the player and the two cameras.
 */
#include "game/population/AIContoller.h"

#include "engine/core/Singletons.h"
#include "game/population/ExtraEnemyControl.h"
#include "game/vehicles/ExtraVehicleControl.h"
#include "game/vehicles/VehicleEvents.h"
#include "platform/character/ThirdPersonCamera.h"
#include "platform/vehicle/VehicleCamera.h"

OC_REGISTER_COMPONENT(AIContoller)

void AIContoller::DeclareFields(oc::Fields<AIContoller>& f) {
    f.Add("maxVehicles", &AIContoller::maxVehicles);
    f.Add("maxHumans", &AIContoller::maxHumans);
    f.Add("vehicleCamera", &AIContoller::vehicleCamera);
    f.Add("playerCamera", &AIContoller::playerCamera);
    f.Add("vehiclesPrefabs", &AIContoller::vehiclesPrefabs);
    f.Add("humansPrefabs", &AIContoller::humansPrefabs);
    f.Add("player", &AIContoller::player);
    f.Add("tagSpawnLimit", &AIContoller::tagSpawnLimit);
}

// Gives null when no instance is registered, so callers must check.
AIContoller* AIContoller::manager() { return oc::SceneSingleton<AIContoller>::HaveInstance() ? oc::SceneSingleton<AIContoller>::Instance() : nullptr; }

void AIContoller::OnCreate() {
    oc::SceneSingleton<AIContoller>::Register(this);
    vehiclesPrefabs.Init();
    humansPrefabs.Init();
    for (const auto& [tag, limit] : tagSpawnLimit) tagSpawned[tag] = 0;
    VehicleEvents& vehicles = VehicleEvents::Get();
    vehicles.Enabled.Subscribe(this, &AIContoller::OnVehicleEnabled);
    vehicles.Disabled.Subscribe(this, &AIContoller::OnVehicleDisabled);
    vehicles.Recycled.Subscribe(this, &AIContoller::OnVehicleRecycled);
    // Both callbacks stay set after OnDestroy, so they hold a Ref and test it instead of keeping a
    // bare this.
    vehicles.trafficPlayer = [self = oc::Ref<AIContoller>(this)]() -> oc::Object* { return self ? self->player.get() : nullptr; };
    vehicles.drivingViews = [self = oc::Ref<AIContoller>(this)]() -> std::optional<VehicleEvents::DrivingViews> {
        if (!self) return std::nullopt;
        return VehicleEvents::DrivingViews{self->playerCamera.get(), self->vehicleCamera.get()};
    };
}

void AIContoller::OnDestroy() {
    VehicleEvents& vehicles = VehicleEvents::Get();
    vehicles.Enabled.Unsubscribe(this, &AIContoller::OnVehicleEnabled);
    vehicles.Disabled.Unsubscribe(this, &AIContoller::OnVehicleDisabled);
    vehicles.Recycled.Unsubscribe(this, &AIContoller::OnVehicleRecycled);
}

void AIContoller::OnVehicleEnabled(ExtraVehicleControl&) { setCurrentVehicles(currentVehicles() + 1); }

void AIContoller::OnVehicleDisabled(ExtraVehicleControl&) { setCurrentVehicles(currentVehicles() - 1); }

void AIContoller::OnVehicleRecycled(ExtraVehicleControl& vehicle) { cachedVehicles.emplace_back(&vehicle); }

// A tag without a cap passes. With a cap of 3, two live ones pass and three do not. Nothing is
// reserved here, so a spawn has to be reported through UpdateTagSpawn.
bool AIContoller::CheckCanSpawn(const std::string& tag) const {
    const auto cap = tagSpawnLimit.find(tag);
    if (cap == tagSpawnLimit.end()) return true;
    const auto live = tagSpawned.find(tag);
    return (live == tagSpawned.end() ? 0 : live->second) < cap->second;
}

void AIContoller::UpdateTagSpawn(const std::string& tag, int amount) {
    // Uncapped tags are not counted. A count of 1 with amount -3 stops at 0, so surplus removals
    // cannot make room beyond the cap.
    if (!tagSpawnLimit.contains(tag)) return;
    int& n = tagSpawned[tag];
    n = std::max(0, n + amount);
}

// Newest first; references whose vehicle is gone are discarded on the way. Null means the cache
// ran out.
ExtraVehicleControl* AIContoller::PopCachedVehicle() {
    while (!cachedVehicles.empty()) {
        ExtraVehicleControl* v = cachedVehicles.back().get();
        cachedVehicles.pop_back();
        if (v) return v;
    }
    return nullptr;
}

ExtraEnemyControl* AIContoller::PopCachedHuman() {
    if (cachedHumans.empty()) return nullptr;
    ExtraEnemyControl* h = cachedHumans.back().get();
    // Taken out as it is handed over, so the next call reaches the entry beneath.
    cachedHumans.pop_back();
    return h;
}
