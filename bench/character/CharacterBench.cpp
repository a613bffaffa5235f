// Frame cost of a street of AI characters on the navigation mesh: each frame runs their state
// machines, path following and ground contact.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "platform/character/AIController.h"
#include "platform/character/HealthComponent.h"
#include "platform/character/StateMachineController.h"
#include "platform/character/WaypointArea.h"

namespace {

using namespace oc;

void BM_WanderingCrowdFrame(benchmark::State& state) {
    Engine engine{EngineConfig{}};
    engine.layers().SetLayerName(8, "Ground");
    Object* ground = engine.world().CreateObject("Ground");
    ground->SetLayer(8);
    ground->transform().SetPosition({0, -0.5f, 0});
    // The box is 1 high and centred at -0.5, which puts the walking surface at y = 0.
    ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
    auto* surface = engine.world().CreateObject("Surface")->AddComponent<NavMeshSurface>();
    // Bit 8 alone selects the ground's layer, so objects on other layers are not collected for the
    // mesh.
    surface->collectLayers = 1u << 8;
    surface->BuildNavMesh();

    auto* area = engine.world().CreateObject("Area")->AddComponent<WaypointArea>();
    // A 9 by 9 grid of 81 points, 20 apart, from -80 to 80 and so within the ground's edges at
    // 100.
    for (int x = -4; x <= 4; ++x)
        for (int z = -4; z <= 4; ++z) area->AddWaypoint({x * 20.0f, 0, z * 20.0f});
    auto behaviour = std::make_unique<AIBehaviour>();
    behaviour->name = "Wander";
    behaviour->startState = "Walk";
    behaviour->states = {AIBehaviour::State{"Walk", "Wander", false, 20, {}}};
    // The asset store takes over the behaviour; b is a plain pointer that the walkers share.
    auto* b = static_cast<AIBehaviour*>(engine.assets().AddAsset(std::move(behaviour)));

    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Object* o = engine.world().CreateObject("Walker");
        // The walker is switched on again after its components, area and behaviour are in place,
        // so it does not start half built.
        o->SetActive(false);
        // Ten to a row, 8 apart: walker 23 is in column 3 of row 2, at x = -16 and z = -24, 2 cm
        // above the ground.
        o->transform().SetPosition({(i % 10) * 8.0f - 40, 0.02f, (i / 10) * 8.0f - 40});
        auto* cap = o->AddComponent<CapsuleCollider>();
        cap->radius = 0.35f;
        cap->height = 1.8f;
        // Half the height, which puts the capsule's lowest point at the object's origin.
        cap->center = {0, 0.9f, 0};
        o->AddComponent<Rigidbody>();
        o->AddComponent<HealthComponent>();
        o->AddComponent<AIController>()->waypointArea = area;
        o->AddComponent<StateMachineController>()->behaviour = b;
        o->SetActive(true);
    }
    // One simulated second outside the timing, so start-up work stays out of the figure.
    for (int i = 0; i < 30; ++i) engine.Step(1.0 / 30);
    for (auto _ : state) engine.Step(1.0 / 30);
    // An item is one walker for one frame, which makes the rates for 20 and 60 walkers comparable.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WanderingCrowdFrame)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
