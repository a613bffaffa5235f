// A real session's frames: the City from a fresh profile with the default population and the
// `play` autopilot, after the arrival, the menu and the first mission offers have passed. Each
// iteration is one frame of the runner's loop (autopilot, engine step, invariants, statistics).
// Counters: times_real_time (game seconds per wall second), runner_share (the runner's own part
// of a frame: autopilot, invariants and statistics), allocs_per_frame, and the share of frames
// that allocate nothing (the others hold an event: a save, an analytics line, an ad load, a
// sound, a particle taken from its pool, a spawn). OC_WARMUP sets the game seconds played
// before measuring.

#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "apps/runner/Autopilot.h"
#include "apps/runner/HeadlessRunner.h"
#include "apps/runner/SessionInvariants.h"
#include "apps/runner/SessionStats.h"
#include "engine/core/Engine.h"

// The counting operator new below pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> gAllocations{0};
// OC_ALLOC_TRACE=N prints the call stacks of the first N allocations of the measured frames.
std::atomic<int> gTrace{0};
}

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTrace.load(std::memory_order_relaxed) > 0) {
        gTrace.fetch_sub(1);
        void* frames[16];
        const int depth = backtrace(frames, 16);
        (void)!write(2, "--- allocation\n", 15);
        backtrace_symbols_fd(frames, depth, 2);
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
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "overcity_bench_session";
    std::filesystem::remove_all(dir);
    overcity::RunnerOptions options;
    options.headless = true;
    options.seed = static_cast<std::uint32_t>(state.range(0));
    options.dataDir = dir;
    options.contentDir = OVERCITY_CONTENT_DIR;
    options.autopilot = "play";
    oc::EngineConfig config = overcity::SessionConfig(options);
    config.stderrLevel = oc::LogLevel::Error;
    oc::Engine engine(config);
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
        autopilot.BeforeFrame(engine);
        const auto t1 = Clock::now();
        engine.Step(dt);
        const auto t2 = Clock::now();
        invariants.AfterFrame();
        stats.AfterFrame();
        runner += std::chrono::duration<double>(t1 - t0).count() +
                  std::chrono::duration<double>(Clock::now() - t2).count();
    };
    double ignored = 0;
    while (engine.time().time() < WarmUpSeconds()) frame(ignored);

    double runner = 0;
    const double game0 = engine.time().time();
    const long long allocs0 = gAllocations.load();
    if (const char* t = std::getenv("OC_ALLOC_TRACE")) gTrace = std::atoi(t);
    const auto wall0 = Clock::now();
    long long quiet = 0;
    for (auto _ : state) {
        const long long before = gAllocations.load();
        frame(runner);
        if (gAllocations.load() == before) ++quiet;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    gTrace = 0;
    const double frames = static_cast<double>(state.iterations());
    state.counters["times_real_time"] = wall > 0 ? (engine.time().time() - game0) / wall : 0;
    state.counters["runner_share"] = wall > 0 ? runner / wall : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - allocs0) / frames;
    state.counters["frames_without_allocs"] = static_cast<double>(quiet) / frames;
    std::filesystem::remove_all(dir);
}
// One session per seed, 60 game seconds of frames each.
BENCHMARK(BM_SessionFrame)->Arg(1)->Arg(2)->Iterations(1800)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
