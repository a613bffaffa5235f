#pragma once
// The population spawner of a game stage. On a timer it places a traffic vehicle on a road
// node 75 to 200 m from the spawner and out of the main camera's view, and a pedestrian on a
// walking waypoint near the player and out of view, taking recycled ones from the registry's
// caches first. The police bring their cars through CreateVehicle. Timers run on game time.
//
// The spawner's position is the centre of the vehicle search; with followPlayer it moves to
// the player each frame, so traffic keeps coming wherever the player goes.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/physics/Bounds.h"
#include "game/vehicles/Node.h"

namespace oc {
class Camera;
class Collider;
class WaypointArea;
}  // namespace oc
class AIContoller;
class AIVehicle;
class ExtraVehicleControl;

class CreateAI : public oc::Component {
    OC_COMPONENT(CreateAI)
public:
    static constexpr float kNodeSearchRadius = 175;
    static constexpr float kNodeMinDistance = 75, kNodeMaxDistance = 200;  // exclusive
    static constexpr int kNodeTries = 20;
    static constexpr float kNodeViewRange = 1000;
    static constexpr float kVehicleClearance = 18;  // no obstacle this near a node
    static constexpr int kTemplateDraws = 10;
    static constexpr int kWaypointTries = 34;
    static constexpr float kWaypointViewRange = 75;
    static constexpr float kPedestrianClearance = 5;

    // Layer names; empty node layers mean every layer, empty obstacle layers mean none.
    std::vector<std::string> nodeMask;
    std::vector<std::string> obstacleLayer;
    float InstantiateTime = 2;  // seconds; each timer restarts at half of it
    float vehicleTimer = 0, humanTimer = 0;
    bool createVehicles = true, createHumans = true;
    float spawnRange = 60;      // metres from the player, farthest pedestrian spawn
    bool followPlayer = false;

    oc::Ref<AIContoller> AICScript;
    oc::Ref<ExtraVehicleControl> AiVehicleCreated;  // the vehicle placed last
    oc::Ref<oc::Object> AIVehicle;                  // the template used last
    int randomWay = 0;                              // last lane roll, 1 or 2
    oc::Ref<oc::WaypointArea> waypointArea;
    int AreaLayerMask = 0;
    oc::Ref<oc::Camera> mainCam;
    oc::ShuffleBag<int> humanRandom;


    static void DeclareFields(oc::Fields<CreateAI>& f);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    // Places one vehicle at a free road node: target's copy, or random traffic (reusing the
    // cache first) when target is null. Nothing happens when no node qualifies.
    void CreateVehicle(oc::Object* target);
    // True when bounds' centre is within range metres of the camera and the bounds meet its
    // view; false without a camera.
    static bool InCameraView(const oc::Camera* camera, const oc::Bounds& bounds, float range);

    // One pedestrian placement with an already drawn template (the frame's timer calls it).
    void CreatePedestrian(oc::Object* prototype);

private:
    void PlaceVehicle(Node& node, oc::Object* target);
    void AssignLane(ExtraVehicleControl& vehicle, Node& node);
    oc::Vec3 PlayerPosition(bool& found) const;
    std::uint32_t nodeBits_ = ~0u, obstacleBits_ = 0;
    std::array<oc::Collider*, 512> found_{};
    std::size_t bagSize_ = 0;
};
