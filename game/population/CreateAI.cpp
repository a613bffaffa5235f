/*
 * Fills the stage around the spawner on two countdowns, one for pedestrians and one for vehicles.
 * OnUpdate first moves the spawner if asked, then draws a pedestrian template for CreatePedestrian
 * and lets CreateVehicle look for a road node, which PlaceVehicle checks and fills and AssignLane
 * turns into a lane and a heading. Caps, templates, caches and statistics live in the registry
 * behind AICScript, and without it nothing spawns. An attempt that finds no fitting place simply
 * ends, and the next one waits for its timer.
 */
#include "game/population/CreateAI.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/DestroyGameObject.h"
#include "game/core/ExtraStageManager.h"
#include "game/population/AIContoller.h"
#include "game/population/ExtraEnemyControl.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/ExtraVehicleControl.h"
#include "platform/character/AIController.h"
#include "platform/character/Waypoint.h"
#include "platform/character/WaypointArea.h"

OC_REGISTER_COMPONENT(CreateAI)

namespace {

// Sets one bit per known layer name, so layers 3 and 5 give 8 + 32 = 40. Unknown names are warned
// about and skipped; a list with no known name therefore yields 0, which matches no layer.
std::uint32_t MaskOf(oc::Engine& e, const std::vector<std::string>& names, const std::string& owner) {
    std::uint32_t mask = 0;
    for (const std::string& n : names) {
        const int layer = e.layers().NameToLayer(n);
        if (layer < 0) {
            oc::Log::Warning("{}: unknown layer \"{}\" is ignored; name a layer of project.json", owner, n);
            continue;
        }
        mask |= 1u << layer;
    }
    return mask;
}

}  // namespace

void CreateAI::DeclareFields(oc::Fields<CreateAI>& f) {
    f.Add("nodeMask", &CreateAI::nodeMask);
    f.Add("obstacleLayer", &CreateAI::obstacleLayer);
    f.Add("InstantiateTime", &CreateAI::InstantiateTime);
    f.Add("createVehicles", &CreateAI::createVehicles);
    f.Add("createHumans", &CreateAI::createHumans);
    f.Add("spawnRange", &CreateAI::spawnRange);
    f.Add("followPlayer", &CreateAI::followPlayer);
}

void CreateAI::OnCreate() {
    AICScript = AIContoller::manager();
    mainCam = oc::Camera::main();
    const int walkable = oc::Navigation::GetAreaFromName("Walkable");
    if (walkable >= 0) AreaLayerMask |= 1 << walkable;
    // Only an empty node list widens the search to all layers. An obstacle mask of 0 switches the
    // clearance checks off altogether.
    nodeBits_ = nodeMask.empty() ? oc::Physics::kAllLayers : MaskOf(engine(), nodeMask, object().name());
    obstacleBits_ = MaskOf(engine(), obstacleLayer, object().name());
}

// Looks again for the registry and the camera, because either may not have existed yet when this
// component was created.
void CreateAI::OnStart() {
    waypointArea = engine().world().FindObjectOfType<oc::WaypointArea>();
    if (!AICScript) AICScript = AIContoller::manager();
    if (!mainCam) mainCam = oc::Camera::main();
}

// The stage manager's player wins over the registry's. Callers must test found, since the zero
// vector returned on failure is also a valid position.
oc::Vec3 CreateAI::PlayerPosition(bool& found) const {
    found = true;
    if (ExtraStageManager::HaveInstance())
        if (IStagePlayer* p = ExtraStageManager::Instance()->player.get()) return p->PlayerObject().transform().position();
    if (AICScript && AICScript->player) return AICScript->player->transform().position();
    found = false;
    return {};
}

void CreateAI::OnUpdate() {
    AIContoller* registry = AICScript.get();
    if (!registry) return;
    const float dt = static_cast<float>(engine().time().deltaTime());
    if (followPlayer) {
        bool found = false;
        const oc::Vec3 p = PlayerPosition(found);
        if (found) transform().SetPosition(p);
    }

    // Parked pedestrians still count as live, so a full count must not block the attempt while the
    // cache holds someone: 8 of 8 with one parked still passes.
    if (createHumans && !registry->humansPrefabs.empty() &&
        (registry->currentHumans() < registry->maxHumans || !registry->cachedHumans.empty())) {
        if (humanTimer <= 0) {
            // Restarted before the attempt, so a failure also waits: with InstantiateTime 2 the
            // next try comes after about 1 s. CreatePedestrian may overwrite it with 0.
            humanTimer = InstantiateTime * 0.5f;
            // A weighted draw can land on a tag that is already at its cap, so several draws are
            // made and the first permitted template is used.
            for (int i = 0; i < kTemplateDraws; ++i) {
                oc::Object* proto = registry->humansPrefabs.GetRandom().get();
                if (proto && registry->CheckCanSpawn(proto->tag())) {
                    CreatePedestrian(proto);
                    break;
                }
            }
        } else {
            humanTimer = std::max(0.0f, humanTimer - dt);
        }
    }

    if (createVehicles) {
        // At the cap the timer still runs down to 0, so a replacement is tried as soon as a place
        // frees up.
        if (vehicleTimer <= 0 && registry->currentVehicles() < registry->maxVehicles) {
            // Must be set before the call, because PlaceVehicle shortens this very value when it
            // reuses a cached vehicle.
            vehicleTimer = InstantiateTime * 0.5f;
            CreateVehicle(nullptr);
        } else {
            vehicleTimer = std::max(0.0f, vehicleTimer - dt);
        }
    }
}

bool CreateAI::InCameraView(const oc::Camera* camera, const oc::Bounds& bounds, float range) {
    // Without a camera nothing counts as seen, so spawning goes on.
    if (!camera) return false;
    if (glm::distance(bounds.center, camera->transform().position()) > range) return false;
    return camera->IsVisible(bounds);
}

// The vehicle cap is tested in OnUpdate and not here, so a request with a target goes through even
// at full traffic.
void CreateAI::CreateVehicle(oc::Object* target) {
    AIContoller* registry = AICScript.get();
    if (!registry || registry->vehiclesPrefabs.empty()) return;
    oc::Physics& physics = oc::Physics::Instance();
    const oc::Vec3 centre = transform().position();
    const int count = physics.OverlapSphere(centre, kNodeSearchRadius, found_, nodeBits_);
    if (count <= 0) return;
    oc::Random& random = engine().random();
    const int tries = std::min(kNodeTries, count);
    // Colliders are drawn at random and may repeat, so up to 20 tries can miss a node that would
    // have qualified. The first one that passes ends the search, even if PlaceVehicle then refuses
    // it.
    for (int i = 0; i < tries; ++i) {
        oc::Collider* c = found_[static_cast<std::size_t>(random.Range(0, count))];
        const float d = glm::distance(c->transform().position(), centre);
        // The sphere finds colliders by their shape while this measures to their origin, so both
        // limits are needed. A node 60 m away would be too close, one at 120 m passes.
        if (d <= kNodeMinDistance || d >= kNodeMaxDistance) continue;
        Node* node = c->GetComponent<Node>();
        if (!node) continue;
        if (InCameraView(mainCam.get(), c->bounds(), kNodeViewRange)) continue;
        PlaceVehicle(*node, target);
        return;
    }
}

void CreateAI::PlaceVehicle(Node& node, oc::Object* target) {
    AIContoller* registry = AICScript.get();
    oc::Physics& physics = oc::Physics::Instance();
    const oc::Vec3 at = node.transform().position();
    if (obstacleBits_ && physics.CheckSphere(at, kVehicleClearance, obstacleBits_, oc::QueryTriggerInteraction::Ignore))
        return;
    oc::Object* proto = target ? target : registry->vehiclesPrefabs.GetRandom().get();
    if (!proto) return;
    oc::RaycastHit hit;
    // Starts 2 m above the node and looks straight down for solid ground, which gives the height
    // to place the vehicle at. With no ground below, the attempt ends.
    if (!physics.Raycast(at + oc::Vec3(0, 2, 0), oc::Vec3(0, -1, 0), hit, oc::Physics::kInfinity,
                         oc::Physics::kDefaultRaycastLayers, oc::QueryTriggerInteraction::Ignore))
        return;

    ExtraVehicleControl* vehicle = nullptr;
    // Only random traffic may come from the cache: a caller with a target wants a copy of that
    // template, whereas a cached vehicle keeps its own model whatever was drawn.
    if (!target && !registry->cachedVehicles.empty()) {
        vehicle = registry->PopCachedVehicle();
        if (vehicle) {
            vehicle->object().SetActive(true);
            // Reuse brings the next attempt forward: with InstantiateTime 2 the timer goes from 1
            // s to about 0.33 s.
            vehicleTimer /= 3;
            vehicle->transform().SetRotation(oc::Quat(1, 0, 0, 0));
            ++registry->stats.vehiclesReused;
        }
    }
    // Also reached when the cache held only destroyed entries and the pop returned null.
    if (!vehicle) {
        oc::Object* copy = engine().world().Instantiate(*proto, hit.point, oc::Quat(1, 0, 0, 0));
        vehicle = copy ? copy->GetComponent<ExtraVehicleControl>() : nullptr;
        if (!vehicle) {
            oc::Log::Warning("vehicle template \"{}\" has no ExtraVehicleControl on its root; it is not traffic", proto->name());
            if (copy) engine().world().Destroy(copy);
            return;
        }
        ++registry->stats.vehiclesSpawned;
    }
    AIVehicle = proto;
    AiVehicleCreated = vehicle;
    oc::Object& obj = vehicle->object();
    // A reused vehicle still stands where it was put away. The pose must be set before AssignLane,
    // which adds its offset to this position.
    obj.transform().SetPositionAndRotation(hit.point, oc::Quat(1, 0, 0, 0));
    if (auto* recycler = obj.GetComponent<DestroyGameObject>()) recycler->SetEnabled(true);
    // The leading :: is needed because inside CreateAI the plain name means the template field.
    if (auto* driver = obj.GetComponentInChildren<::AIVehicle>()) driver->setVehicleStatus(VehicleStatus::AI);
    obj.SetName("AIVehicle");
    AssignLane(*vehicle, node);
}

void CreateAI::AssignLane(ExtraVehicleControl& vehicle, Node& node) {
    oc::Transform& t = vehicle.transform();
    const oc::Vec3 forward = node.transform().forward();
    // The driver's Right side follows nextNode links and its Left side previousNode links, so
    // a Left car faces against the node and heads for previousNode (facing along it and
    // heading for nextNode would turn the car round at the next node).
    bool left = false;
    if (node.mode == "TwoWay") {
        // The upper bound is exclusive, so the roll is 1 or 2, and 1 means Left. Nodes with
        // another mode use the Right side and leave randomWay as it was.
        randomWay = engine().random().Range(1, 3);
        left = randomWay == 1;
    }
    // Must come before the offset below, which is taken along the car's own right. Turning a Left
    // car by 180 degrees flips that direction, so the same offset of 3 puts the two lanes 3 m to
    // either side of the node.
    t.SetRotation(oc::LookRotation(left ? -forward : forward));
    float offset = 0;
    if (::AIVehicle* driver = vehicle.object().GetComponentInChildren<::AIVehicle>()) {
        driver->currentNode = &node;
        driver->nextNode = left ? node.previousNode : node.nextNode;
        driver->wayMove = left ? WayMove::Left : WayMove::Right;
        driver->myStatue = left ? "NextPoint" : "PreviousPoint";
        driver->widthDistanceRefrash(&node, false);
        offset = driver->widthDistance;
    }
    t.SetPosition(t.position() + t.right() * offset + oc::Vec3(0, 1, 0));
}

void CreateAI::CreatePedestrian(oc::Object* prototype) {
    AIContoller* registry = AICScript.get();
    oc::WaypointArea* area = waypointArea.get();
    if (!registry || !area || !prototype) return;
    const std::vector<oc::Waypoint*>& points = area->waypoints();
    if (points.empty()) return;
    // The bag deals indices into points, so it is rebuilt whenever the number of waypoints
    // changes; an old index could otherwise lie past the end of a shorter list.
    if (bagSize_ != points.size()) {
        std::vector<int> indices(points.size());
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);
        humanRandom = oc::ShuffleBag<int>(std::move(indices));
        bagSize_ = points.size();
    }
    bool havePlayer = false;
    const oc::Vec3 player = PlayerPosition(havePlayer);
    if (!havePlayer) return;

    oc::Random& random = engine().random();
    oc::Waypoint* chosen = nullptr;
    for (int i = 0; i < kWaypointTries && !chosen; ++i) {
        oc::Waypoint* wp = points[static_cast<std::size_t>(humanRandom.Next(random))];
        const oc::Vec3 p = wp->position();
        // The view test reaches only 75 m, so a waypoint 80 m from the camera is accepted even
        // when it is in the picture.
        if (InCameraView(mainCam.get(), oc::Bounds(p, oc::Vec3(1, 2, 1)), kWaypointViewRange)) continue;
        if (glm::distance(p, player) > spawnRange) continue;
        chosen = wp;
    }
    if (!chosen) return;
    const oc::Vec3 at = chosen->position();
    if (obstacleBits_ &&
        oc::Physics::Instance().CheckSphere(at, kPedestrianClearance, obstacleBits_, oc::QueryTriggerInteraction::Ignore))
        return;

    // The drawn prototype is not used on this path: whoever was parked last comes back.
    if (!registry->cachedHumans.empty()) {
        ExtraEnemyControl* human = registry->PopCachedHuman();
        if (!human) return;  // destroyed while cached
        // Wakes the AI and the body before the character is sent to a waypoint, since Suspend had
        // switched them off.
        human->Resume();
        human->transform().SetPosition(at);
        human->object().SetActive(true);
        if (human->aiControl) human->aiControl->MoveToNextWaypoint();
        // Lets the next frame try again at once, so a filled cache empties quickly while waypoints
        // qualify.
        humanTimer = 0;
        ++registry->stats.humansReused;
        return;
    }
    oc::Object* copy = engine().world().Instantiate(*prototype, at, oc::Quat(1, 0, 0, 0));
    if (!copy) return;
    ++registry->stats.humansSpawned;
    // The area is handed over before the move order, which needs waypoints to choose from. The
    // live count is not touched here; the copy raises it in its own OnEnable.
    if (auto* ai = copy->GetComponent<oc::AIController>()) {
        ai->SetWaypointArea(area);
        ai->MoveToNextWaypoint();
    }
}
