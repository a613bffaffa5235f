/*
 * SetUpStage has to run before Population: it enters the stage and places the player, which
 * Population then hands to the registry. Population puts registry and spawner on one inactive
 * object, lets the caller's setup fill in their fields, and only then activates it. The template
 * builders return prototypes for setup to hand on, while waypoints and road nodes are ordinary
 * world objects. The raw pointers kept here only refer to objects living in the engine's world, so
 * they are not owned by the fixture.
 */
#pragma once
// A stage with the population registry and spawner on one object, a main camera at the
// origin looking along +Z, a ground slab, and builders for pedestrian and vehicle templates,
// waypoints and road nodes.

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/core/DestroyGameObject.h"
#include "game/population/AIContoller.h"
#include "game/population/CreateAI.h"
#include "game/population/ExtraEnemyControl.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/ExtraVehicleControl.h"
#include "game/vehicles/Node.h"
#include "platform/character/AIController.h"
#include "platform/character/HealthComponent.h"
#include "platform/character/Waypoint.h"
#include "platform/character/WaypointArea.h"
#include "tests/game/core/ProfileFixture.h"

class PopulationTest : public ProfileTest {
protected:
    oc::Physics& physics() { return *engine_.system<oc::Physics>(); }

    // The stage, the camera and the ground; the registry and spawner come with Population().
    void SetUpStage() {
        EnterStage();
        oc::Object* cam = engine_.world().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<oc::Camera>();
        oc::Object* ground = engine_.world().CreateObject("Ground");
        ground->SetLayer(engine_.layers().NameToLayer("Ground"));
        // The slab is 1 thick and centred at -0.5, so its top lies at y = 0, the height at which
        // the player is placed.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<oc::BoxCollider>()->size = {1000, 1, 1000};
        player->transform().SetPosition({0, 0, 0});
    }

    // Registry and spawner, created once their fields are set by setup.
    template <class F>
    void Population(F&& setup) {
        oc::Object* o = engine_.world().CreateObject("Population");
        // Kept inactive while components are added and setup runs, so that nothing they do on
        // activation can see half-filled fields. A caller's setup may also overwrite the player
        // and masks assigned here, because it runs after them.
        o->SetActive(false);
        registry = o->AddComponent<AIContoller>();
        spawner = o->AddComponent<CreateAI>();
        registry->player = &player->object();
        spawner->obstacleLayer = {"Obstacle"};
        spawner->nodeMask = {"RoadNode"};
        setup();
        o->SetActive(true);
        // Hands the transforms set so far to physics, so that its queries find the ground and any
        // nodes where they were placed.
        physics().SyncTransforms();
    }

    // A walker template: body, health, AI controller, the enemy layer and a recycler.
    oc::Object* PedestrianTemplate(const char* tag = "Pedestrian", float health = 60) {
        oc::Object* p = engine_.world().CreatePrototype(std::string("Pf") + tag);
        p->SetTag(tag);
        auto* cap = p->AddComponent<oc::CapsuleCollider>();
        cap->radius = 0.35f;
        cap->height = 1.8f;
        // Half of the 1.8 height, so the capsule's bottom sits at the template's origin and a
        // walker placed at y = 0 stands on the ground.
        cap->center = {0, 0.9f, 0};
        p->AddComponent<oc::Rigidbody>()->freezeRotation() = true;
        auto* h = p->AddComponent<oc::HealthComponent>();
        // Both values are set together, so a walker starts at full health whatever amount the test
        // asks for.
        h->maxHealth = h->currentHealth = health;
        p->AddComponent<oc::AIController>();
        auto* body = p->AddComponent<oc::Renderer>();
        body->size = {0.6f, 1.8f, 0.6f};
        p->AddComponent<ExtraEnemyControl>();
        auto* r = p->AddComponent<DestroyGameObject>();
        r->myRoot = p;
        r->myBody = body;
        r->clearDistance = 80;
        return p;
    }

    oc::Object* VehicleTemplate() {
        oc::Object* v = engine_.world().CreatePrototype("PfTestCar");
        v->SetTag("Vehicle");
        auto* box = v->AddComponent<oc::BoxCollider>();
        box->size = {2, 1.5f, 4};
        box->isTrigger = true;  // cars placed at one node do not stand on each other
        v->AddComponent<ExtraVehicleControl>();
        v->AddComponent<AIVehicle>();
        // The recycler is present but switched off, unlike the pedestrian's, so a test that wants
        // it to act on cars has to enable it.
        v->AddComponent<DestroyGameObject>()->SetEnabled(false);
        return v;
    }

    oc::WaypointArea* Waypoints(const std::vector<oc::Vec3>& points) {
        auto* area = engine_.world().CreateObject("Sidewalks")->AddComponent<oc::WaypointArea>();
        for (const auto& p : points) area->AddWaypoint(p, 1);
        return area;
    }

    Node* RoadNode(const oc::Vec3& at, float yaw = 0, const char* mode = "OneWay") {
        oc::Object* n = engine_.world().CreateObject("Node");
        n->SetLayer(engine_.layers().NameToLayer("RoadNode"));
        n->transform().SetPosition(at);
        n->transform().SetEulerAngles({0, yaw, 0});
        auto* s = n->AddComponent<oc::SphereCollider>();
        s->radius = 0.5f;
        s->isTrigger = true;
        auto* node = n->AddComponent<Node>();
        node->mode = mode;
        // Nodes may be added after Population has synced, so each one syncs again to be found by
        // physics queries at once.
        physics().SyncTransforms();
        return node;
    }

    std::vector<ExtraEnemyControl*> Walkers() {
        return engine_.world().FindObjectsOfType<ExtraEnemyControl>(true);
    }
    std::vector<ExtraVehicleControl*> Vehicles() {
        return engine_.world().FindObjectsOfType<ExtraVehicleControl>(true);
    }
    // Distance on the ground plane, ignoring height: (0, 5, 0) and (3, 1, 4) give 5. The
    // parameters are copies, so clearing y leaves the caller's vectors alone.
    static float Flat(oc::Vec3 a, oc::Vec3 b) {
        a.y = b.y = 0;
        return glm::length(a - b);
    }
    // Converts to steps at 60 per second; adding 0.5 before the cast rounds to the nearest step,
    // so 0.33 s is 19.8 and runs 20 steps instead of 19.
    void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }

    // Null until SetUpStage has run; the two below stay null until Population has.
    oc::Camera* camera = nullptr;
    AIContoller* registry = nullptr;
    CreateAI* spawner = nullptr;
};
