#pragma once
// Engine: the context that owns one game's world, time, routines, randomness, preferences,
// assets, scenes, log and the pluggable systems (physics, input, UI, ...). Class-wide
// accessors resolve through Engine::Current(), so every test builds its own engine and
// nothing leaks between tests.
//
// The frame, Step(realSeconds):
//   1. time: real time advances by realSeconds; game time by min(realSeconds,
//      maximumDeltaTime) * timeScale; the frame count goes up
//   2. systems' OnFrameBegin (input: touches, on-screen controls, actions; then UI taps)
//   3. zero or more physics steps of fixedDeltaTime game seconds (at most
//      maxPhysicsStepsPerFrame): physics-step handlers, then systems' OnPhysicsStep
//      (integration, contacts and trigger callbacks)
//   4. first-frame handlers (OnStart) of components enabled since the last frame
//   5. per-frame handlers (OnUpdate), then systems' OnUpdate (tweens)
//   6. routines due on game time, real time, the next frame or a condition
//   7. systems' OnAnimate (animation and its events)
//   8. late handlers (OnLateUpdate), then systems' OnLateUpdate (cameras)
//   9. end-of-frame routines
//  10. systems' OnFrameEnd; deferred destruction; a pending scene change; preferences written
//      if they changed

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routines/RoutineScheduler.h"

namespace oc {

class Assets;
class SceneManager;
class Engine;

// Adds one system to an engine under construction (engine.AddSystem<S>(...)).
using SystemFactory = std::function<void(Engine&)>;

struct EngineConfig {
    std::uint32_t seed = 1;
    // Where preferences and game files live; empty keeps preferences in memory only.
    std::filesystem::path dataDir;
    // The content folder to mount (templates, data, scenes); empty mounts nothing.
    std::filesystem::path contentDir;
    // Echo log lines at or above this level to standard error.
    LogLevel stderrLevel = LogLevel::Warning;
    // The systems to build, in the order their hooks run; unset builds the default list
    // (engine/systems/DefaultSystems.h). An engine of core alone passes an empty list.
    std::optional<std::vector<SystemFactory>> systems{};
    // Where built navigation meshes are kept between runs (engine/navigation/NavMeshCache.h);
    // empty builds every mesh afresh.
    std::filesystem::path navMeshCacheDir{};
    // Named switches for test harnesses and tools that change a behaviour for a whole engine
    // (for instance "skipAllFlights"); each owner documents its own.
    std::set<std::string, std::less<>> switches{};
    bool Switch(std::string_view name) const { return switches.find(name) != switches.end(); }
};

// A pluggable part of the frame. Hooks run in the order systems were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameBegin() {}
    virtual void OnPhysicsStep() {}
    virtual void OnUpdate() {}
    virtual void OnAnimate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFrameEnd() {}
    // After a scene was replaced (its objects are gone, the new ones created).
    virtual void OnSceneLoaded() {}
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    // The list built when a config names none; installed by the default list beside the
    // systems, so that core itself depends only on EngineSystem.
    static void SetDefaultSystems(std::vector<SystemFactory> factories);
    static const std::vector<SystemFactory>& DefaultSystems();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine made current last (by construction or MakeCurrent).
    static Engine& Current();
    static Engine* CurrentOrNull();
    void MakeCurrent();

    // Runs one frame of realSeconds of real time (see the frame order above).
    void Step(double realSeconds);
    // Runs frames of realSeconds each until seconds of real time have passed.
    void Run(double seconds, double realSeconds);
    // Tells every live component that the application lost (true) or regained the foreground.
    void SetApplicationPaused(bool paused);

    const EngineConfig& config() const { return config_; }
    Logger& log() { return log_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    Prefs& prefs() { return *prefs_; }
    Layers& layers() { return layers_; }
    RoutineScheduler& routines() { return *routines_; }
    World& world() { return *world_; }
    Assets& assets() { return *assets_; }
    SceneManager& scenes() { return *scenes_; }

    template <class S, class... A>
    S& AddSystem(A&&... args) {
        auto s = std::make_unique<S>(std::forward<A>(args)...);
        S& ref = *s;
        const std::size_t i = SystemIndex<S>();
        if (systemsByType_.size() <= i) systemsByType_.resize(i + 1, nullptr);
        systemsByType_[i] = &ref;
        systems_.push_back(std::move(s));
        return ref;
    }
    // The system of this type, or null.
    template <class S>
    S* system() const {
        const std::size_t i = SystemIndex<S>();
        return i < systemsByType_.size() ? static_cast<S*>(systemsByType_[i]) : nullptr;
    }

    // Per-engine storage for class-wide singletons, one slot per class.
    struct SingletonSlot {
        Ref<Component> instance;
        bool instantiated = false;
    };
    // Looked up many times a frame: by an index per class, like systems.
    template <class T>
    SingletonSlot& singletonSlot() {
        const std::size_t i = SingletonIndex<T>();
        if (singletons_.size() <= i) singletons_.resize(i + 1);
        return singletons_[i];
    }

    // Per-engine storage for a class's static state: one default-constructed T per engine,
    // so that class-wide fields never leak from one test's engine into the next.
    template <class T>
    T& statics() {
        auto& slot = statics_[std::type_index(typeid(T))];
        if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }

private:
    static std::size_t NextSystemIndex();
    static std::size_t NextSingletonIndex();
    template <class T>
    static std::size_t SingletonIndex() {
        static const std::size_t i = NextSingletonIndex();
        return i;
    }
    template <class S>
    static std::size_t SystemIndex() {
        static const std::size_t i = NextSystemIndex();
        return i;
    }

    EngineConfig config_;
    Engine* previous_ = nullptr;
    Logger log_;
    Time time_;
    Random random_;
    Layers layers_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemsByType_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<SceneManager> scenes_;
    std::deque<SingletonSlot> singletons_;  // a deque: growing keeps the slots callers hold
    std::unordered_map<std::type_index, std::shared_ptr<void>> statics_;
};

// Shorthands through the current engine.
inline Time& GameTime() { return Engine::Current().time(); }

}  // namespace oc
