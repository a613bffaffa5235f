#pragma once
// Owns the arrest gauge of a game stage and the police that answer it. The gauge drains by
// itself; while it is above 0 the player is wanted: the officers switch to their arrest
// behaviour and every arrestOrderCD seconds the police cars are sent to the road node nearest
// the player. The force grows with the gauge's level: officers count one, cars two, against
// twice the level (at least one level, so one car always patrols), and missing cars come
// through the spawner. The HUD's stars show the level; a gauge rising above 300 offers the
// bribe video.

#include <array>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace oc {
class AIBehaviour;
class Collider;
class WaypointArea;
}  // namespace oc
class CreateAI;
class ExtraVehicleControl;
class Node;
class PoliceOfficer;
class PoliceVehicle;
class VehicleComponent;

class LawEnforcer : public oc::Component {
    OC_COMPONENT(LawEnforcer)
public:
    static constexpr float kMinGauge = -40, kMaxGauge = 500;
    static constexpr float kDrainPerSecond = 1.5f;
    static constexpr float kNotificationGauge = 300;  // rising above it offers the bribe
    static constexpr float kNodeSearchRadius = 50;    // metres around the player
    static constexpr float kForceCheckSeconds = 1;    // when the force is complete
    static constexpr float kDriverArrestPoints = 15;  // a civilian driver thrown out of the seat
    static constexpr float kFallenArrestGauge = -100;  // a fallen player is no longer chased

    oc::Ref<Node> closestNode;
    std::vector<std::string> nodeMask;  // layers of the road-node colliders; empty: every layer
    std::vector<oc::Ref<PoliceVehicle>> policeVehicleList;
    std::vector<oc::Ref<PoliceOfficer>> policeOfficerList;
    oc::AIBehaviour* arrestBehaviour = nullptr;
    oc::AIBehaviour* normalBehaviour = nullptr;
    float spawnCD = 0;
    oc::Ref<oc::Object> policeVehiclePf;
    oc::Ref<CreateAI> spawner;
    oc::Ref<oc::WaypointArea> waypointArea;
    float arrestOrderCD = 2;
    float arrestOrderTime = -1;  // countdown to the next chase order; -1: none

    static void DeclareFields(oc::Fields<LawEnforcer>& f);
    // The stage's enforcer, or null when the stage has none.
    static LawEnforcer* Instance();

    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override;
    void OnUpdate() override;

    float ArrestGauge() const { return gauge_; }
    // Clamps to [-40, 500]; crossing 0 starts or ends the arrest, rising above 300 offers
    // the bribe.
    void SetArrestGauge(float value);
    bool Wanted() const { return gauge_ > 0; }
    // ceil(gauge / 100): 1 to 5 while wanted, 0 or less otherwise.
    static int Level(float gauge);

    void Add(PoliceVehicle* vehicle);
    void Add(PoliceOfficer* officer);

    // Sends every active car to the road node nearest the player (the last known one when
    // none is within 50 m).
    void Mobilise();

private:
    // Crimes against vehicles, heard through their events.
    void OnVehicleStolen(VehicleComponent& vehicle, oc::Object* thief);
    void OnVehicleHurt(ExtraVehicleControl& vehicle, float share);
    void OnPlayerFell();
    void StartArrest();
    void EndArrest();
    void CheckForce(int level);
    void ShowLevel(int level);
    void PruneOfficers();

    float gauge_ = -100;  // only the setter clamps, so the first change lifts it to at least -40
    std::uint32_t nodeBits_ = ~0u;
    std::array<oc::Collider*, 256> found_{};
};
