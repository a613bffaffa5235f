#pragma once
// Tween: a handle to a running change of a value over time, made by the Tweens factories
// and advanced by the engine's TweenRunner (after the per-frame handlers). A null or killed
// handle ignores every call, so "stop the previous countdown" needs no test.
//
//   Tween t = Tweens::Fill(*image, 0, 8).SetRealTime().OnComplete([&] { ... });
//   t.Kill();
//
// Timing: after `delay` seconds the tween reads its start value (unless it was given one) and
// moves to the end value over `duration` seconds, eased, `loops` times (-1 forever; Yoyo
// loops go back and forth). Game time by default; SetRealTime makes it independent of the
// time scale. When the last loop ends: OnComplete, then the tween is killed unless auto-kill
// was turned off. A tween whose target object or component is destroyed is killed silently.
//
// Control: Pause, Play (resume in the current direction), PlayForward, PlayBackwards (back
// to the start, then OnRewind and paused; a tween that never played forward lands on its
// start at once), Rewind (to the start, paused), Restart (from the start, forward, with the
// delay), Complete (to the end, with OnComplete), Kill (optionally completing first), Goto.

#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/InlineFunction.h"
#include "engine/tween/Ease.h"

namespace oc {

enum class LoopType { Restart = 0, Yoyo = 1 };

// What a tween animates, for replacing a target's earlier tween of the same property.
enum class TweenProperty {
    Custom = 0, Position, LocalPosition, Rotation, LocalRotation, Scale, Fill, Alpha, Color, AnchoredPosition, Jump
};

// A tween's callbacks are kept inside its state (tweens start every frame): capture a pointer,
// `this` or a Ref, not values.
using TweenCallback = InlineFunction<void(), 32>;

// What a tween moves: Capture reads the start value (when the tween starts), Apply sets the
// value at an eased fraction. One callable, so that it keeps its own start value.
enum class TweenStep { Capture, Apply };
using TweenValue = InlineFunction<void(TweenStep, float), 96>;

class Tween {
public:
    // Made by Tweens in kept storage (see Tweens::NewState).
    struct State {
        double duration = 0, delay = 0;
        Ease ease = Ease::OutQuad;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        bool realTime = false, autoKill = true;
        bool playing = true, backwards = false, killed = false, complete = false, started = false;
        double delayElapsed = 0, position = 0;
        int completedLoops = 0;
        bool hasTarget = false;
        HandleId target{};
        const void* targetKey = nullptr;
        TweenProperty property = TweenProperty::Custom;
        TweenValue value;
        TweenCallback onComplete, onUpdate, onRewind, onKill, onStepComplete;
    };

    Tween() = default;
    explicit Tween(std::shared_ptr<State> state) : s_(std::move(state)) {}

    // Exists and was not killed.
    bool IsActive() const { return s_ && !s_->killed; }
    bool IsPlaying() const { return IsActive() && s_->playing; }
    bool IsComplete() const { return IsActive() && s_->complete; }
    bool IsBackwards() const { return IsActive() && s_->backwards; }
    // Seconds into the current loop, and loops done.
    double Elapsed() const { return s_ ? s_->position : 0; }
    int CompletedLoops() const { return s_ ? s_->completedLoops : 0; }
    double Duration() const { return s_ ? s_->duration : 0; }

    Tween& SetEase(Ease ease);
    Tween& SetDelay(double seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Real time (independent of the time scale) when true.
    Tween& SetRealTime(bool realTime = true);
    Tween& SetAutoKill(bool autoKill);
    // Kills the other live tweens of the same target and property.
    Tween& ReplacePrevious();
    Tween& OnComplete(TweenCallback fn);
    Tween& OnUpdate(TweenCallback fn);
    Tween& OnRewind(TweenCallback fn);
    Tween& OnKill(TweenCallback fn);
    Tween& OnStepComplete(TweenCallback fn);

    void Pause();
    void Play();
    void PlayForward();
    void PlayBackwards();
    void Rewind();
    void Restart();
    void Complete();
    void Kill(bool complete = false);
    // Jumps to `seconds` into the whole tween (loops included) without callbacks.
    void Goto(double seconds, bool andPlay = false);

    const std::shared_ptr<State>& state() const { return s_; }

    // Advances a state by dt seconds (the runner calls it).
    static void Advance(State& s, double dt);

private:
    // Active with its target alive; a tween whose target died is killed here.
    bool Live() const;
    std::shared_ptr<State> s_;
};

}  // namespace oc
