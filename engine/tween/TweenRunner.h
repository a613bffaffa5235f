#pragma once
// TweenRunner: the engine's live tweens, advanced after the per-frame handlers (game-time
// tweens by the frame's game time, real-time ones by its real time). Tweens made while it
// runs start moving in the next frame.

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace oc {

class TweenRunner : public EngineSystem {
public:
    explicit TweenRunner(Engine& engine);
    ~TweenRunner() override;

    void OnUpdate() override;

    Tween Add(std::shared_ptr<Tween::State> state);
    // Kills the live tweens of a target (an object or component); with complete, each jumps
    // to its end first. Returns how many were killed.
    int KillTweensOf(const void* targetKey, bool complete = false);
    void KillMatching(const void* targetKey, TweenProperty property, const Tween::State* except);
    void KillAll();
    // Live tweens (not killed).
    int activeCount() const;

private:
    Engine& engine_;
    std::vector<std::shared_ptr<Tween::State>> tweens_;
    bool running_ = false;
};

}  // namespace oc
