#pragma once
// The population registry of a game stage: caps, the weighted traffic and pedestrian
// templates, the live counts the vehicles and pedestrians keep themselves, and the player and
// the two cameras other features switch between. (Grows with the spawner work.)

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

    static void DeclareFields(oc::Fields<AIContoller>& f);
    // The live registry of the stage, or null.
    static AIContoller* manager();

    void OnCreate() override;

    int currentVehicles() const { return currentVehicles_; }
    void setCurrentVehicles(int n) { currentVehicles_ = n < 0 ? 0 : n; }
    int currentHumans() const { return currentHumans_; }
    void setCurrentHumans(int n) { currentHumans_ = n < 0 ? 0 : n; }

private:
    int currentVehicles_ = 0, currentHumans_ = 0;
};
