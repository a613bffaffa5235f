// Frame cost of a street of AI characters on the navigation mesh: each frame runs their state
// machines, path following and ground contact.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

// The crowd at a constant density (one walker per 8 x 8 m, one waypoint per four walkers), the
// square growing with it: the cost per walker (us_per_agent) should stay flat as it grows. The
// 300 and 3,000 rows show the crowd's working set (about 3 KB a walker) leaving the core's cache.
void BM_WanderingCrowdFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const float start = -columns * 4.0f, half = columns * 4.0f + 20.0f;
    Engine engine{EngineConfig{}};
    engine.layers().SetLayerName(8, "Ground");
    Object* ground = engine.world().CreateObject("Ground");
    ground->SetLayer(8);
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {2 * half, 1, 2 * half};
    auto* surface = engine.world().CreateObject("Surface")->AddComponent<NavMeshSurface>();
    surface->collectLayers = 1u << 8;
    surface->BuildNavMesh();

    auto* area = engine.world().CreateObject("Area")->AddComponent<WaypointArea>();
    // One waypoint per four walkers, 16 m apart over the same square, so that they do not crowd.
    for (int x = 0; x < columns; x += 2)
        for (int z = 0; z < columns; z += 2) area->AddWaypoint({start + x * 8.0f + 4, 0, start + z * 8.0f + 4});
    auto behaviour = std::make_unique<AIBehaviour>();
    behaviour->name = "Wander";
    behaviour->startState = "Walk";
    behaviour->states = {AIBehaviour::State{"Walk", "Wander", false, 20, {}}};
    auto* b = static_cast<AIBehaviour*>(engine.assets().AddAsset(std::move(behaviour)));

    for (int i = 0; i < n; ++i) {
        Object* o = engine.world().CreateObject("Walker");
        o->SetActive(false);
        o->transform().SetPosition({(i % columns) * 8.0f + start, 0.02f, static_cast<float>(i / columns) * 8.0f + start});
        auto* cap = o->AddComponent<CapsuleCollider>();
        cap->radius = 0.35f;
        cap->height = 1.8f;
        cap->center = {0, 0.9f, 0};
        o->AddComponent<Rigidbody>();
        o->AddComponent<HealthComponent>();
        o->AddComponent<AIController>()->waypointArea = area;
        o->AddComponent<StateMachineController>()->behaviour = b;
        o->SetActive(true);
    }
    for (int i = 0; i < 30; ++i) engine.Step(1.0 / 30);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) engine.Step(1.0 / 30);
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["us_per_agent"] = us / static_cast<double>(state.iterations()) / n;
}
BENCHMARK(BM_WanderingCrowdFrame)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
