// A real session's frames: the City from a fresh profile with the default population and the
// `play` autopilot, after the arrival, the menu and the first mission offers have passed. Each
// iteration is one frame of the runner's loop (autopilot, engine step, invariants, statistics).
// Counters: times_real_time (game seconds per wall second), runner_share (the runner's own part
// of a frame: autopilot, invariants and statistics), allocs_per_frame (everything, the runner's
// included), frames_without_allocs (the share of frames that allocate nothing at all),
// frames_without_other_allocs (the share whose game step allocates only inside a save or a
// template spawn, the work marked oc::ExpectedAllocations), other_allocs_per_frame (the game
// step's allocations outside those) and runner_allocs_per_frame (the autopilot's and the
// checks'; a player does not run them). OC_WARMUP sets the game seconds played before measuring.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "apps/runner/Autopilot.h"
#include "apps/runner/HeadlessRunner.h"
#include "apps/runner/SessionInvariants.h"
#include "apps/runner/SessionStats.h"
#include "bench/session/BenchSessionOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/ExpectedAllocations.h"

// The counting operator new below pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> gAllocations{0};
// Allocations of the game step outside a save or a spawn, and the runner's own.
std::atomic<long long> gOther{0};
std::atomic<long long> gRunner{0};
// Set while the runner's own code runs (autopilot, invariants, statistics).
std::atomic<bool> gInRunner{false};
// OC_ALLOC_TRACE=N prints the call stacks of the first N allocations of the measured frames
// that are neither a save's nor a spawn's (the runner's are marked so).
std::atomic<int> gTrace{0};
std::atomic<long long> gFrame{0};

void Trace() {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "--- allocation, frame %lld%s\n", gFrame.load(),
                                gInRunner.load() ? ", runner" : "");
    (void)!write(2, line, static_cast<std::size_t>(n));
    void* frames[24];
    backtrace_symbols_fd(frames, backtrace(frames, 24), 2);
}
}  // namespace

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gInRunner.load(std::memory_order_relaxed))
        gRunner.fetch_add(1, std::memory_order_relaxed);
    else if (!oc::ExpectedAllocations::Active())
        gOther.fetch_add(1, std::memory_order_relaxed);
    if (gTrace.load(std::memory_order_relaxed) > 0 && !oc::ExpectedAllocations::Active()) {
        gTrace.fetch_sub(1);
        Trace();
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

// Game seconds played before measuring: boot, menu, the arrival flight and the first mission.
double WarmUpSeconds() {
    if (const char* s = std::getenv("OC_WARMUP")) return std::atof(s);
    return 90;
}

void BM_SessionFrame(benchmark::State& state) {
    const overcity::RunnerOptions options =
        bench_session::FreshRunnerOptions("overcity_bench_session", static_cast<std::uint32_t>(state.range(0)), "play");
    oc::Engine engine(bench_session::QuietConfig(options));
    std::string error;
    if (!overcity::BootSession(engine, options, {}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const double dt = 1.0 / options.fps;
    overcity::Autopilot autopilot(options.autopilot, options.seed, options.watch);
    overcity::SessionInvariants invariants(engine);
    overcity::SessionStats stats(engine);
    auto frame = [&](double& runner) {
        const auto t0 = Clock::now();
        gInRunner = true;
        autopilot.BeforeFrame(engine);
        gInRunner = false;
        const auto t1 = Clock::now();
        engine.Step(dt);
        const auto t2 = Clock::now();
        gInRunner = true;
        invariants.AfterFrame();
        stats.AfterFrame();
        gInRunner = false;
        runner += std::chrono::duration<double>(t1 - t0).count() +
                  std::chrono::duration<double>(Clock::now() - t2).count();
    };
    double ignored = 0;
    while (engine.time().time() < WarmUpSeconds()) frame(ignored);

    double runner = 0;
    const double game0 = engine.time().time();
    const long long allocs0 = gAllocations.load();
    const long long other0 = gOther.load();
    const long long runner0 = gRunner.load();
    if (const char* t = std::getenv("OC_ALLOC_TRACE")) gTrace = std::atoi(t);
    const auto wall0 = Clock::now();
    long long quiet = 0;
    long long clean = 0;
    for (auto _ : state) {
        const long long before = gAllocations.load();
        const long long otherBefore = gOther.load();
        frame(runner);
        gFrame.fetch_add(1);
        if (gAllocations.load() == before) ++quiet;
        if (gOther.load() == otherBefore) ++clean;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    gTrace = 0;
    const double frames = static_cast<double>(state.iterations());
    state.counters["times_real_time"] = wall > 0 ? (engine.time().time() - game0) / wall : 0;
    state.counters["runner_share"] = wall > 0 ? runner / wall : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - allocs0) / frames;
    state.counters["frames_without_allocs"] = static_cast<double>(quiet) / frames;
    state.counters["frames_without_other_allocs"] = static_cast<double>(clean) / frames;
    state.counters["other_allocs_per_frame"] = static_cast<double>(gOther.load() - other0) / frames;
    state.counters["runner_allocs_per_frame"] = static_cast<double>(gRunner.load() - runner0) / frames;
    std::filesystem::remove_all(options.dataDir);
}
// One session per seed, 60 game seconds of frames each.
BENCHMARK(BM_SessionFrame)->Arg(1)->Arg(2)->Iterations(1800)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
