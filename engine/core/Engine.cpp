/*
 * Builds an engine's parts, drives them through one frame per Step and takes them down again. Step
 * moves the clocks first, so the physics, handlers and routines that follow work on the new time;
 * objects and scenes are removed only near the end of the frame. The current engine is one
 * process-wide pointer: construction, MakeCurrent and Step set it, and destruction hands it back
 * to the engine that was current at construction, so engines must be destroyed in reverse order.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/assets/Assets.h"
#include "engine/scenes/SceneManager.h"

namespace oc {

namespace {
Engine* gCurrent = nullptr;
// A function-local static is built on first use, so the list can be set during static
// initialisation elsewhere.
std::vector<SystemFactory>& DefaultList() {
    static std::vector<SystemFactory> list;
    return list;
}
}  // namespace

void Engine::SetDefaultSystems(std::vector<SystemFactory> factories) { DefaultList() = std::move(factories); }
const std::vector<SystemFactory>& Engine::DefaultSystems() { return DefaultList(); }

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
    previous_ = gCurrent;
    // Set before the parts below are built, so their constructors can already resolve Current().
    gCurrent = this;
    log_.stderrLevel = config_.stderrLevel;
    prefs_ = std::make_unique<Prefs>(config_.dataDir.empty() ? std::filesystem::path{}
                                                             : config_.dataDir / "prefs.json");
    routines_ = std::make_unique<RoutineScheduler>(time_);
    world_ = std::make_unique<World>(*this);
    assets_ = std::make_unique<Assets>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
    // Made here, not on first use: adding a system while the frame walks them would not be safe.
    for (const SystemFactory& add : config_.systems ? *config_.systems : DefaultList()) add(*this);
    if (!config_.contentDir.empty()) assets_->Mount(config_.contentDir);
}

Engine::~Engine() {
    gCurrent = this;
    // Objects first: their destruction handlers still reach the systems and the scheduler.
    world_.reset();
    routines_->StopAll();
    scenes_.reset();
    assets_.reset();
    while (!systems_.empty()) systems_.pop_back();
    // The scheduler goes after the systems, so a system's destructor can still reach it.
    routines_.reset();
    statics_.clear();
    // Saved this late so that changes made during the teardown above are written too.
    if (prefs_) prefs_->Save();
    gCurrent = previous_;
}

Engine& Engine::Current() {
    if (!gCurrent) {
        std::fprintf(stderr, "[error] no engine exists: create an oc::Engine before using the game\n");
        std::abort();
    }
    return *gCurrent;
}

Engine* Engine::CurrentOrNull() { return gCurrent; }

void Engine::MakeCurrent() { gCurrent = this; }

std::size_t Engine::NextSystemIndex() {
    static std::size_t next = 0;
    return next++;
}

std::size_t Engine::NextSingletonIndex() {
    static std::size_t next = 0;
    return next++;
}

void Engine::Step(double realSeconds) {
    gCurrent = this;
    if (realSeconds < 0) realSeconds = 0;
    Time& t = time_;
    ++t.frameCount_;
    t.realDeltaTime_ = realSeconds;
    t.realTime_ += realSeconds;
    // The cap applies before the scale: with a cap of 0.1 and a scale of 2, a 0.5 s frame adds 0.2
    // s of game time but 0.5 s of real time.
    t.deltaTime_ = std::min(realSeconds, t.maximumDeltaTime_) * t.timeScale_;
    t.time_ += t.deltaTime_;

    // Systems are walked by index: one added during a hook (installed on first use) joins
    // the walk instead of invalidating it.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameBegin();

    // Physics catches up with game time in fixed steps.
    t.accumulator_ += t.deltaTime_;
    int steps = 0;
    // The tolerance lets a step run when rounding leaves the accumulator a hair short of it.
    while (t.accumulator_ + 1e-9 >= t.fixedDeltaTime_) {
        // Tested only when another step is due: with a limit of 3 and 0.02 s steps, 0.09 s runs
        // three and drops the remaining 0.03.
        if (steps == t.maxPhysicsStepsPerFrame) {
            t.accumulator_ = 0;  // drop what a slow frame could not catch up
            break;
        }
        t.accumulator_ -= t.fixedDeltaTime_;
        t.fixedTime_ += t.fixedDeltaTime_;
        t.inPhysicsStep_ = true;
        world_->RunPhysicsStep();
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnPhysicsStep();
        t.inPhysicsStep_ = false;
        ++steps;
    }
    // A step taken within the tolerance can leave a tiny negative remainder.
    if (t.accumulator_ < 0) t.accumulator_ = 0;

    world_->RunStart();
    world_->RunUpdate();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnUpdate();
    routines_->ResumeDue();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnAnimate();
    world_->RunLateUpdate();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnLateUpdate();
    routines_->ResumeEndOfFrame();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameEnd();
    world_->ProcessDestruction();
    if (scenes_->ProcessPending()) {
        // Clears what the scene change queued for destruction before systems hear of the new
        // scene.
        world_->ProcessDestruction();
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneLoaded();
    }
    if (prefs_->dirty()) prefs_->SaveIfDue(time_.realTime());
}

void Engine::Run(double seconds, double realSeconds) {
    if (realSeconds <= 0) return;
    // Rounds to the nearest frame count, so a quotient of 49.9999 still gives 50.
    const auto frames = static_cast<long long>(seconds / realSeconds + 0.5);
    for (long long i = 0; i < frames; ++i) Step(realSeconds);
}

void Engine::SetApplicationPaused(bool paused) { world_->BroadcastApplicationPause(paused); }

}  // namespace oc
