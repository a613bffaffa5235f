#pragma once
// The population registry of a game stage: caps, the weighted traffic and pedestrian
// templates, the live counts the vehicles and pedestrians keep themselves, the caches of
// recycled vehicles and pedestrians, per-tag caps, and the player and the two cameras other
// features switch between.

#include <map>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/population/WeightedList.h"

namespace oc {
class ThirdPersonCamera;
class Transform;
class VehicleCamera;
}
// Forward only, so their headers may include this one.
class ExtraEnemyControl;
class ExtraVehicleControl;

class AIContoller : public oc::Component {
    OC_COMPONENT(AIContoller)
public:
    template <class T>
    using WeightedList = ::WeightedList<T>;

    int maxVehicles = 8;
    int maxHumans = 8;
    oc::Ref<oc::VehicleCamera> vehicleCamera;  // the vehicle follow camera, enabled while driving
    oc::Ref<oc::ThirdPersonCamera> playerCamera;  // enabled on foot
    WeightedList<oc::Ref<oc::Object>> vehiclesPrefabs;
    WeightedList<oc::Ref<oc::Object>> humansPrefabs;
    oc::Ref<oc::Object> player;

    // Recycled traffic (inactive, uncounted) and pedestrians (suspended far below the map,
    // still counted); used as stacks: the last one pushed is reused first. Entries may read
    // null when the object was destroyed while cached.
    std::vector<oc::Ref<ExtraVehicleControl>> cachedVehicles;
    std::vector<oc::Ref<ExtraEnemyControl>> cachedHumans;

    // Cap per object tag, and the live count of each capped tag.
    std::map<std::string, int> tagSpawnLimit;
    std::map<std::string, int> tagSpawned;

    // What the stage's population did so far (session reports, tuning).
    struct Stats {
        int humansSpawned = 0, humansReused = 0, humansRecycled = 0;
        int vehiclesSpawned = 0, vehiclesReused = 0;
    };
    Stats stats;

    static void DeclareFields(oc::Fields<AIContoller>& f);
    // The live registry of the stage, or null.
    static AIContoller* manager();

    void OnCreate() override;
    void OnDestroy() override;

    int currentVehicles() const { return currentVehicles_; }
    void setCurrentVehicles(int n) { currentVehicles_ = n < 0 ? 0 : n; }
    int currentHumans() const { return currentHumans_; }
    void setCurrentHumans(int n) { currentHumans_ = n < 0 ? 0 : n; }

    // True for a tag without a cap, else while its live count is below the cap.
    bool CheckCanSpawn(const std::string& tag) const;
    // Adds amount to a capped tag's live count (never below 0); other tags are ignored.
    void UpdateTagSpawn(const std::string& tag, int amount);

    // The last cached vehicle or pedestrian still alive, taken off its stack; null when none.
    ExtraVehicleControl* PopCachedVehicle();
    // Pops one entry; null when the cache is empty or the entry was destroyed while cached.
    ExtraEnemyControl* PopCachedHuman();

private:
    // The vehicles keep the live count and the cache through their events.
    void OnVehicleEnabled(ExtraVehicleControl& vehicle);
    void OnVehicleDisabled(ExtraVehicleControl& vehicle);
    void OnVehicleRecycled(ExtraVehicleControl& vehicle);

    int currentVehicles_ = 0, currentHumans_ = 0;
};
