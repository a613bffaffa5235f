// The game's own pedestrians and traffic in the City with the caps raised: a session boots to
// the stage (idle autopilot, no arrival flight), the spawner stops, and the frame cost is taken
// before and after adding the agents at once, far beyond the stage's caps (the pedestrian
// templates at the sidewalk waypoints, the traffic through the spawner's own road-node
// placement, whose clearance bounds how many fit). Their recyclers reach across the map, so
// the count holds. us_per_agent is the frame cost the agents add, divided by their number:
// it should stay flat as they grow.
//
// In the City as it is, more agents also means denser sidewalks and roads (1,000 pedestrians
// stand seven to a waypoint, and the roads hold about 80 vehicles). The rows with a block
// count rebuild the City with that many blocks a side from a copy of the content, so that
// 1,000 agents stand as far apart as 100 do in the City: the cost of an agent apart from the
// cost of crowding.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/runner/Autopilot.h"
#include "apps/runner/HeadlessRunner.h"
#include "bench/session/BenchSessionOptions.h"
#include "engine/core/Engine.h"
#include "game/core/DestroyGameObject.h"
#include "game/population/AIContoller.h"
#include "game/population/CreateAI.h"
#include "game/vehicles/ExtraVehicleControl.h"
#include "platform/character/AIController.h"
#include "platform/character/WaypointArea.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Stage {
    oc::Engine* engine = nullptr;
    AIContoller* registry = nullptr;
    CreateAI* spawner = nullptr;
};

// Frame cost in microseconds over frames frames (one step of 1/30 s each).
double FrameCost(oc::Engine& engine, overcity::Autopilot& autopilot, int frames) {
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) {
        autopilot.BeforeFrame(engine);
        engine.Step(1.0 / 30);
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / frames;
}

// Every recycler of o reaches across the map.
void KeepAlive(oc::Object& o) {
    for (DestroyGameObject* d : o.GetComponentsInChildren<DestroyGameObject>(true)) d->clearDistance = 1e9f;
}

int AddPedestrians(Stage& s, int n) {
    oc::WaypointArea* area = s.spawner->waypointArea.get();
    if (!area || s.registry->humansPrefabs.empty() || area->waypoints().empty()) return 0;
    const auto& points = area->waypoints();
    int added = 0;
    for (int i = 0; i < n; ++i) {
        oc::Object* proto = s.registry->humansPrefabs.GetRandom().get();
        if (!proto) continue;
        // Round the waypoints, each lap a metre further along x so that no two stand together.
        const oc::Vec3 at = points[static_cast<std::size_t>(i) % points.size()]->position() +
                            oc::Vec3(static_cast<float>(i / static_cast<int>(points.size())), 0, 0);
        oc::Object* copy = s.engine->world().Instantiate(*proto, at, oc::Quat(1, 0, 0, 0));
        if (!copy) continue;
        KeepAlive(*copy);
        if (auto* ai = copy->GetComponent<oc::AIController>()) {
            ai->SetWaypointArea(area);
            ai->MoveToNextWaypoint();
        }
        ++added;
    }
    s.registry->maxHumans = s.registry->currentHumans() + added;
    return added;
}

int AddVehicles(Stage& s, int n, int blocks) {
    // The spawner places one vehicle per call 75-200 m from where it stands: walk it over the
    // map (crossings half a block count out from the centre, 52 m apart) so every road node
    // gets its turn.
    const int before = s.registry->currentVehicles();
    s.registry->maxVehicles = before + n;
    const bool follow = s.spawner->followPlayer;
    s.spawner->followPlayer = false;
    const oc::Vec3 home = s.spawner->transform().position();
    const int half = blocks / 2, side = 2 * half + 1;
    for (int tries = 0; tries < 40 * n && s.registry->currentVehicles() < before + n; ++tries) {
        const float x = static_cast<float>((tries * 37) % side - half) * 52,
                    z = static_cast<float>((tries * 53) % side - half) * 52;
        s.spawner->transform().SetPosition({x, 0, z});
        s.spawner->CreateVehicle(nullptr);
        if (ExtraVehicleControl* v = s.spawner->AiVehicleCreated.get()) KeepAlive(v->object());
    }
    s.spawner->transform().SetPosition(home);
    s.spawner->followPlayer = follow;
    return s.registry->currentVehicles() - before;
}

// A copy of the game's content under dir whose City has blocks blocks a side, the rest of its
// description as it is. Empty when the content cannot be copied or read.
std::filesystem::path ContentWithCityBlocks(const std::filesystem::path& dir, int blocks) {
    namespace fs = std::filesystem;
    const fs::path content = dir / "content";
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::copy(OVERCITY_CONTENT_DIR, content, fs::copy_options::recursive, ec);
    if (ec) return {};
    const fs::path city = content / "data" / "city" / "first_city.json";
    nlohmann::json d = nlohmann::json::parse(std::ifstream(city), nullptr, false);
    if (d.is_discarded() || !d.contains("assets")) return {};
    for (auto& asset : d["assets"])
        if (asset.value("name", "") == "FirstCity") asset["blocksX"] = asset["blocksZ"] = blocks;
    std::ofstream(city) << d.dump(2);
    return content;
}

void BM_GamePopulation(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool traffic = state.range(1) != 0;
    const int blocks = state.range(2) > 0 ? static_cast<int>(state.range(2)) : 6;
    overcity::RunnerOptions options = bench_session::FreshRunnerOptions("overcity_bench_population", 1, "idle");
    options.skipArrival = true;
    if (state.range(2) > 0) {
        options.contentDir = ContentWithCityBlocks(options.dataDir / "bench", blocks);
        if (options.contentDir.empty()) {
            state.SkipWithError("the content could not be copied");
            return;
        }
    }
    oc::Engine engine(bench_session::QuietConfig(options));
    std::string error;
    if (!overcity::BootSession(engine, options, {}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    overcity::Autopilot autopilot(options.autopilot, options.seed, options.watch);
    Stage s{&engine};
    for (int i = 0; i < 30 * 120 && !(s.registry && s.spawner); ++i) {
        autopilot.BeforeFrame(engine);
        engine.Step(1.0 / 30);
        s.registry = AIContoller::manager();
        const auto spawners = engine.world().FindObjectsOfType<CreateAI>();
        s.spawner = spawners.empty() ? nullptr : spawners.front();
    }
    if (!s.registry || !s.spawner) {
        state.SkipWithError("no stage population");
        return;
    }
    FrameCost(engine, autopilot, 30 * 20);  // the stage settles
    s.spawner->createHumans = s.spawner->createVehicles = false;
    const double base = FrameCost(engine, autopilot, 300);
    const int added = traffic ? AddVehicles(s, n, blocks) : AddPedestrians(s, n);
    if (added == 0) {
        state.SkipWithError("no agent placed");
        return;
    }
    FrameCost(engine, autopilot, 60);
    const auto t0 = Clock::now();
    for (auto _ : state) {
        autopilot.BeforeFrame(engine);
        engine.Step(1.0 / 30);
    }
    const double with = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() /
                        static_cast<double>(state.iterations());
    state.counters["agents"] = added;
    state.counters["blocks"] = blocks;
    state.counters["base_us"] = base;
    state.counters["us_per_agent"] = (with - base) / added;
    std::filesystem::remove_all(options.dataDir);
}

}  // namespace
// Agents, pedestrians (0) or traffic (1), and the City's blocks a side (0: the City as it is,
// 6); 30 s of frames each. The City's road nodes hold about 80 vehicles with the spawner's
// clearance, so traffic stops at 100 asked there. 18 blocks a side hold 1,000 pedestrians at
// the City's density of 100 (1,296 waypoints against 144), 24 a side about 1,200 vehicles.
BENCHMARK(BM_GamePopulation)
    ->Args({10, 0, 0})->Args({100, 0, 0})->Args({1000, 0, 0})->Args({1000, 0, 18})
    ->Args({10, 1, 0})->Args({100, 1, 0})->Args({1000, 1, 24})
    ->Iterations(900)->Unit(benchmark::kMicrosecond);
