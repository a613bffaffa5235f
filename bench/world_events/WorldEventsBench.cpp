// Costs of the disasters' per-hit work: the storm's target search over a box holding more
// colliders than its 30-slot buffer, and one meteor's ground probe. Both should allocate
// nothing (allocs_per_iter); effects come from the pool and are left out here.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/PlayerParts.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/IStagePlayer.h"
#include "game/world_events/LightningStrikeEvent.h"
#include "game/world_events/MeteorEvent.h"
#include "platform/character/IDamageReceiver.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Starts at a constant zero before any code runs, so allocations that other static objects make
// ahead of main are counted correctly too.
std::atomic<long long> gAllocations{0};
}

// Replaces the allocator for the whole program, so the engine's and the benchmark library's
// allocations are counted as well as this code's; the array form ends up here by default. Relaxed
// order is enough because the number guards no other data. A request for 0 bytes asks malloc for
// 1, since malloc(0) may return null and that would be taken for a failure.
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Both forms must end in free because the memory came from malloc; the compiler may pick the sized
// one when it knows the type.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Gives the search something that can be damaged. It keeps no health, so the scene is the same
// however many iterations run.
class BenchReceiver : public oc::Component, public oc::IDamageReceiver {
public:
    void TakeDamage(const oc::DamageRecord&) override {}
};

// The least that satisfies the stage's player interface: constant full health, no items and no
// weapons, with every command ignored.
class BenchPlayer : public oc::Component, public IStagePlayer {
public:
    float CurrentHealth() const override { return 100; }
    float MaxHealth() const override { return 100; }
    void AddHealth(float) override {}
    void GetInventoryItems(std::vector<ItemData>&) const override {}
    void ClearInventory() override {}
    void AddInventoryItem(int, int) override {}
    void SetImmortal(bool) override {}
    void PlaceAt(const oc::Vec3&, const oc::Quat&) override {}
    bool IsMovementLockedByAnimation() const override { return false; }
    void SwitchToCurrentModel() override {}    oc::Object& PlayerObject() const override { return object(); }
    oc::Inventory* Items() const override { return nullptr; }
    oc::ShooterComponent* Shooter() const override { return nullptr; }
    const PlayerParts& Parts() const override {
        // The caller gets a reference, so the empty parts have to outlive the call.
        static const PlayerParts none;
        return none;
    }
    void SwitchModel(const CharacterModelInfo&) override {}
    void SwitchNextWeapon() override {}
    void SwitchViableWeapon() override {}
    void UnlockAllAbilities() override {}
    void StartGlide() override {}
    void SetWeaponSelectionOpener(std::function<void()>) override {}
};

// Call it after the loop, with the count read just before it: 50 allocations over 1,000 iterations
// report 0.05.
void ReportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations()));
}

// A stage (never stepped: no profile is loaded) with a player at the origin, a street of 40 scenery blocks and one receiver.
void BuildStreet(oc::Engine& e) {
    auto* stage = e.world().CreateObject("Stage")->AddComponent<ExtraStageManager>();
    oc::Object* player = e.world().CreateObject("Player");
    player->transform().SetPosition({0, 0, 2});
    stage->player = player->AddComponent<BenchPlayer>();
    oc::Object* ground = e.world().CreateObject("Ground");
    // The box is 1 m thick, so a centre at -0.5 puts its top at height 0, where the scenery and
    // the receiver stand.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<oc::BoxCollider>()->size = {400, 1, 400};
    for (int i = 0; i < 40; ++i) {
        oc::Object* o = e.world().CreateObject("Scenery");
        // One block per metre, from x = -20 to x = 19.
        o->transform().SetPosition({-20.0f + static_cast<float>(i), 0.5f, 5});
        o->AddComponent<oc::BoxCollider>();
    }
    oc::Object* r = e.world().CreateObject("Receiver");
    r->transform().SetPosition({3, 0.5f, -4});
    r->AddComponent<oc::SphereCollider>()->radius = 0.5f;
    r->AddComponent<BenchReceiver>();
}

void BM_LightningTargetSearch(benchmark::State& state) {
    oc::Engine e;
    BuildStreet(e);
    oc::Object* o = e.world().CreateObject("Storm");
    // Switched off before the component joins it, so the event is driven by the direct calls
    // below.
    o->SetActive(false);
    auto* storm = o->AddComponent<LightningStrikeEvent>();
    storm->targetLayer = {"Default"};
    // The objects were placed without a frame being stepped, so physics has to be given their
    // positions before it is queried.
    oc::Physics::Instance().SyncTransforms();
    storm->Strike();  // the layer mask is read once
    // Read after the untimed strike, which keeps its one-time work and the building of the scene
    // out of the average.
    const long long before = gAllocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(storm->Strike());
    ReportAllocations(state, before);
}
BENCHMARK(BM_LightningTargetSearch);

void BM_MeteorGroundProbe(benchmark::State& state) {
    oc::Engine e;
    BuildStreet(e);
    oc::Object* o = e.world().CreateObject("Shower");
    o->SetActive(false);
    auto* shower = o->AddComponent<MeteorEvent>();
    oc::Physics::Instance().SyncTransforms();
    oc::Vec3 at;
    // No drop runs beforehand, so whatever the first one allocates is part of the average.
    const long long before = gAllocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(shower->Drop(at));
    ReportAllocations(state, before);
}
BENCHMARK(BM_MeteorGroundProbe);

}  // namespace

BENCHMARK_MAIN();
