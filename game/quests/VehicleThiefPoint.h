#pragma once
// A "steal this car" step: it parks a vehicle (the preferred template, else one the traffic
// spawner draws) at its own pose, engine off, with a route guide and a marker on it, and
// completes when the player takes the wheel. The vehicle blown up first fails the line. The
// vehicle stays in the world afterwards, still kept from the far-away clean-up.

#include "engine/assets/TypeRegistry.h"
#include "game/quests/QuestPointBase.h"
#include "game/vehicles/VehicleStatus.h"

class ExtraVehicleControl;
class AIVehicle;
class MMapGuide;
class QuestIndicator;

class VehicleThiefPoint : public QuestPointBase {
    OC_COMPONENT(VehicleThiefPoint)
public:
    static constexpr const char* kVehicleName = "ThiefVehicle";
    static constexpr float kLift = 0.5f;  // metres above the step

    oc::Ref<ExtraVehicleControl> vehicle;
    oc::Ref<MMapGuide> guide;
    oc::Ref<QuestIndicator> indicator;
    // Empty: a random traffic vehicle.
    oc::Ref<oc::Object> preferedVehicle;

    static void DeclareFields(oc::Fields<VehicleThiefPoint>& f);

    void Activate() override;
    void Deactivate() override;
    void OnDestroy() override;
    void VehicleStatusChanged(VehicleStatus status);
    // The vehicle's Destroyed; the value is ignored.
    void Fail(bool) { QuestPointBase::Fail(); }
    using QuestPointBase::Fail;

private:
    void Unsubscribe();
    oc::Ref<AIVehicle> driver_;
};
