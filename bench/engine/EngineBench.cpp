// Engine frame costs. Each benchmark reports allocs_per_iter: steady-state frames should
// allocate nothing.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"

// The counting operator new below pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> gAllocations{0};
}

// Replaces the global allocator for the whole program, so library and engine allocations made
// through plain new are counted too. The array forms end up here by default. Relaxed order is
// enough because the counter guards no other data.
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Spinner : oc::Component {
    float angle = 0;
    void OnUpdate() override { angle += 1.0f; }
};

struct Idle : oc::Component {};

// Adds to the caller's counter through a pointer each time a wait ends, so the counter must still
// exist whenever the routine resumes.
oc::Routine Tick(int* n) {
    for (;;) {
        co_await oc::WaitSeconds(1000.0);
        ++*n;
    }
}

// Call it after the timed loop, when iterations() is the full count. An example: 300 allocations
// since before over 100 iterations report 3.
void ReportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations()));
}

void BM_FrameWithPerFrameHandlers(benchmark::State& state) {
    oc::Engine engine;
    for (int i = 0; i < state.range(0); ++i) engine.world().CreateObject("s")->AddComponent<Spinner>();
    // Two frames run before the counter is read, so that what the first frames set up is not
    // charged to the steady state.
    engine.Step(1.0 / 60);
    engine.Step(1.0 / 60);
    const long long before = gAllocations.load();
    for (auto _ : state) engine.Step(1.0 / 60);
    ReportAllocations(state, before);
}
BENCHMARK(BM_FrameWithPerFrameHandlers)->Arg(10000);

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    oc::Engine engine;
    int ticks = 0;
    auto* host = engine.world().CreateObject("host")->AddComponent<Idle>();
    // Steps of 1/60 s need about 60,000 frames to reach the 1000 s wait, so nearly every timed
    // frame finds all the routines still waiting.
    for (int i = 0; i < state.range(0); ++i) host->StartRoutine(Tick(&ticks));
    engine.Step(1.0 / 60);
    engine.Step(1.0 / 60);
    const long long before = gAllocations.load();
    for (auto _ : state) engine.Step(1.0 / 60);
    ReportAllocations(state, before);
}
// A frame with 10,000 waiting routines against a frame with none.
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(0)->Arg(10000);

// Suspends once, so a routine lives across a frame boundary and adds two to the counter by its
// end.
oc::Routine Blink(int* n) {
    ++*n;
    co_await oc::NextFrame();
    ++*n;
}

// Short routines started every frame (a particle's fade, a delayed call): their frames are kept.
void BM_FrameStartingRoutines(benchmark::State& state) {
    oc::Engine engine;
    int steps = 0;
    auto* host = engine.world().CreateObject("host")->AddComponent<Idle>();
    auto frame = [&] {
        for (int i = 0; i < state.range(0); ++i) host->StartRoutine(Blink(&steps));
        engine.Step(1.0 / 60);
    };
    // Ten untimed frames let routines start and finish, so the loop measures frames in which ended
    // routines' storage can be used again.
    for (int i = 0; i < 10; ++i) frame();
    const long long before = gAllocations.load();
    for (auto _ : state) frame();
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(steps);
}
BENCHMARK(BM_FrameStartingRoutines)->Arg(100);

// Short tweens started every frame (a pick-up's hop, a button's punch), each with a completion
// callback: their states and callables are kept.
void BM_FrameStartingTweens(benchmark::State& state) {
    oc::Engine engine;
    oc::Object* host = engine.world().CreateObject("host");
    int done = 0;
    auto frame = [&] {
        // Each tween lasts 0.1 s, or about six frames of 1/60 s, so with 10 started per frame some
        // 60 overlap. The callback holds a Ref and tests it, as the object could be gone when the
        // tween ends.
        for (int i = 0; i < state.range(0); ++i)
            oc::Tweens::Move(host->transform(), oc::Vec3(0, 1, 0), 0.1).OnComplete([self = oc::Ref<oc::Object>(host), &done] {
                if (self) ++done;
            });
        engine.Step(1.0 / 60);
    };
    // The warm-up has to outlast a tween: ten frames are about 0.17 s against 0.1 s, so the first
    // ones have completed before counting starts.
    for (int i = 0; i < 10; ++i) frame();
    const long long before = gAllocations.load();
    for (auto _ : state) frame();
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(done);
}
BENCHMARK(BM_FrameStartingTweens)->Arg(10);

void BM_RaiseEvent(benchmark::State& state) {
    oc::Event<int> ev;
    long long sum = 0;
    for (int i = 0; i < state.range(0); ++i) ev.Subscribe([&sum](int v) { sum += v; });
    // Read after the subscriptions, which may allocate, so only raising is counted.
    const long long before = gAllocations.load();
    for (auto _ : state) ev.Raise(1);
    benchmark::DoNotOptimize(sum);
    ReportAllocations(state, before);
}
BENCHMARK(BM_RaiseEvent)->Arg(100);

void BM_InstantiateTemplate(benchmark::State& state) {
    oc::Engine engine;
    // A root with 19 descendants in a few levels, one component each.
    oc::Json root = {{"name", "Root"}, {"children", oc::Json::array()}};
    // Four branches of three leaves make 16 objects; with the root and the three extras below that
    // is 20.
    for (int i = 0; i < 4; ++i) {
        oc::Json branch = {{"name", fmt::format("B{}", i)}, {"children", oc::Json::array()}};
        for (int k = 0; k < 3; ++k) branch["children"].push_back({{"name", fmt::format("L{}", k)}});
        root["children"].push_back(branch);
    }
    root["children"].push_back({{"name", "Extra1"}});
    root["children"].push_back({{"name", "Extra2"}});
    root["children"].push_back({{"name", "Extra3"}});
    oc::Object* proto = engine.assets().LoadTemplateFromJson("Bench/Twenty", {{"root", root}}, "bench");
    // Counts the objects really built from the JSON by walking the tree with an explicit stack, so
    // the reported figure does not rest on the sum above.
    int count = 0;
    std::vector<oc::Transform*> stack{&proto->transform()};
    while (!stack.empty()) {
        auto* t = stack.back();
        stack.pop_back();
        ++count;
        for (auto* c : t->children()) stack.push_back(c);
    }
    state.counters["objects"] = count;
    // The time covers a copy's whole life: creation, the request to destroy it and a frame in
    // which no game time passes.
    for (auto _ : state) {
        oc::Object* copy = engine.world().Instantiate(*proto);
        engine.world().Destroy(copy);
        engine.Step(0);
    }
}
BENCHMARK(BM_InstantiateTemplate);

}  // namespace

BENCHMARK_MAIN();
