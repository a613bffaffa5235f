// Cost of the spawner's searches in a city-sized network (a 7 x 7 grid of junctions 52 m
// apart with four road nodes each, four sidewalk waypoints per block): one pedestrian
// placement (up to 34 waypoints tried against the view and the player's range) and one
// traffic placement (the node overlap of 175 m and up to 20 tries). An obstacle sits at every
// point, so each call runs its whole search and creates nothing.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/population/AIContoller.h"
#include "game/population/CreateAI.h"
#include "game/vehicles/ExtraVehicleControl.h"
#include "game/vehicles/Node.h"
#include "platform/character/WaypointArea.h"

namespace {

using namespace oc;

// Scene for both benchmarks, built in full by the constructor and so outside the timed loops. The
// two raw pointers refer to objects in the engine's world and are good only while this City lives.
struct City {
    Engine engine{EngineConfig{}};
    CreateAI* spawner = nullptr;
    Object* walker = nullptr;

    City() {
        // These numbers must match the SetLayer calls below, while the spawner's masks refer to
        // the same layers by name.
        engine.layers().SetLayerName(10, "Obstacle");
        engine.layers().SetLayerName(15, "Ground");
        engine.layers().SetLayerName(16, "RoadNode");
        World& w = engine.world();
        Object* ground = w.CreateObject("Ground");
        ground->SetLayer(15);
        // The slab is 1 m thick, so lowering it by half puts its top at y = 0, level with the road
        // nodes. At 400 m wide it reaches 200 m each way, past the outermost nodes at 164 m.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
        auto* area = w.CreateObject("Sidewalks")->AddComponent<WaypointArea>();
        // Blocks one spawn point. The box stands 1 m off on x and z, about 1.4 m away over the
        // ground. If it is moved beyond the reach of the spawner's obstacle check, calls begin to
        // create objects and the timings change meaning.
        auto obstacle = [&](Vec3 at) {
            Object* o = w.CreateObject("Obstacle");
            o->SetLayer(10);
            o->transform().SetPosition(at + Vec3(1, 0.5f, 1));
            o->AddComponent<BoxCollider>();
        };
        constexpr float kPitch = 52;
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j) {
                // Centres the grid on the origin: index 0 lies at -156, 3 at 0 and 6 at 156.
                const Vec3 junction{(i - 3) * kPitch, 0, (j - 3) * kPitch};
                for (Vec3 off : {Vec3(3, 0, -8), Vec3(-3, 0, 8), Vec3(-8, 0, -3), Vec3(8, 0, 3)}) {
                    Object* n = w.CreateObject("Node");
                    n->SetLayer(16);
                    n->transform().SetPosition(junction + off);
                    auto* s = n->AddComponent<SphereCollider>();
                    s->isTrigger = true;
                    n->AddComponent<Node>();
                    obstacle(junction + off);
                }
                // Seven junctions a side enclose only six blocks, so the last row and column add
                // none. That makes 196 road nodes and 36 blocks with 144 waypoints.
                if (i < 6 && j < 6) {
                    // Half a pitch from the junction is the middle of the block. For the junction
                    // at the origin that is (26, 26), with waypoints at 7.5 and 44.5 on each axis.
                    const Vec3 block = junction + Vec3(kPitch * 0.5f, 0, kPitch * 0.5f);
                    for (Vec3 c : {Vec3(-18.5f, 0.2f, -18.5f), Vec3(18.5f, 0.2f, -18.5f), Vec3(18.5f, 0.2f, 18.5f),
                                   Vec3(-18.5f, 0.2f, 18.5f)}) {
                        area->AddWaypoint(block + c, 1.5f);
                        obstacle(block + c);
                    }
                }
            }
        Object* cam = w.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 6, -12});
        cam->AddComponent<Camera>();
        Object* player = w.CreateObject("Player");
        walker = w.CreatePrototype("PfWalker");
        Object* car = w.CreatePrototype("PfCar");
        car->AddComponent<ExtraVehicleControl>();

        Object* pop = w.CreateObject("Population");
        // Held inactive until the registry and the spawner are filled in. Activation and one step
        // then come before the timed calls.
        pop->SetActive(false);
        auto* registry = pop->AddComponent<AIContoller>();
        registry->player = player;
        registry->humansPrefabs.items = {{walker, 1}};
        registry->vehiclesPrefabs.items = {{car, 1}};
        spawner = pop->AddComponent<CreateAI>();
        // Turns off both creation flags, leaving the benchmarks' direct calls to start the
        // searches.
        spawner->createHumans = spawner->createVehicles = false;
        spawner->nodeMask = {"RoadNode"};
        spawner->obstacleLayer = {"Obstacle"};
        spawner->spawnRange = 60;
        pop->SetActive(true);
        engine.Step(1.0 / 60);
    }
};

void BM_PedestrianPlacementSearch(benchmark::State& state) {
    City city;
    for (auto _ : state) city.spawner->CreatePedestrian(city.walker);
}
BENCHMARK(BM_PedestrianPlacementSearch);

void BM_TrafficNodeSearch(benchmark::State& state) {
    City city;
    for (auto _ : state) city.spawner->CreateVehicle(nullptr);
}
BENCHMARK(BM_TrafficNodeSearch);

}  // namespace

BENCHMARK_MAIN();
