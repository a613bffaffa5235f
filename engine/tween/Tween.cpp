/*
 * Holds the playback logic of tweens: a shared State carries position, finished loops and flags,
 * and the handle's methods and Advance change it. Advance serves the delay, captures the start
 * value once, moves the position across loop borders and applies the eased fraction. Reaching the
 * end goes through CompleteState and reaching the start through LandOnStart, so flags, value and
 * callbacks change in a fixed order. Callbacks may kill or pause the tween, so code that goes on
 * after one checks the flags again or relies on KillState doing nothing the second time.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/tween/TweenRunner.h"

namespace oc {

namespace {

// Frame times add up with rounding: 80 frames of 0.1 s count as 8 s.
constexpr double kEpsilon = 1e-9;

// A tween without a target has nothing that can die, so it counts as alive.
bool TargetAlive(const Tween::State& s) { return !s.hasTarget || HandleTable::Alive(s.target); }

// Reads the start value once per state. Nothing clears started, so Rewind and Restart return to
// the first captured start.
void Capture(Tween::State& s) {
    if (s.started) return;
    s.started = true;
    if (s.value) s.value(TweenStep::Capture, 0);
}

float Fraction(const Tween::State& s) {
    float f = s.duration > 0 ? static_cast<float>(s.position / s.duration) : 1.0f;
    // Flipping before easing makes the way back retrace the same curve: 0.5 s into the second loop
    // of 2 s gives 0.25, turned into 0.75.
    if (s.loopType == LoopType::Yoyo && (s.completedLoops % 2) == 1) f = 1 - f;
    return f;
}

void ApplyNow(Tween::State& s) {
    if (s.value) s.value(TweenStep::Apply, EvaluateEase(s.ease, Fraction(s)));
}

// Callers hold the state, so a callback may kill the tween or drop every handle to it.
void Call(const TweenCallback& fn) {
    if (fn) fn();
}

void KillState(Tween::State& s, bool callback) {
    if (s.killed) return;
    // Set before onKill runs, so a Kill made inside that callback returns at once and onKill is
    // raised once.
    s.killed = true;
    s.playing = false;
    if (callback) Call(s.onKill);
}

void CompleteState(Tween::State& s) {
    // An endless tween has no end to jump to.
    if (s.killed || s.loops < 0) return;
    Capture(s);
    // Stays on the last loop at full position, so Fraction gives the true final value: a Yoyo
    // tween of 2 loops has completedLoops 1 and ends on its start value.
    s.completedLoops = s.loops > 0 ? s.loops - 1 : 0;
    s.position = s.duration;
    s.delayElapsed = s.delay;
    s.backwards = false;
    s.playing = false;
    s.complete = true;
    ApplyNow(s);
    Call(s.onUpdate);
    Call(s.onComplete);
    if (s.autoKill) KillState(s, true);
}

// The start value must be captured before position 0 is applied, as the tween may never have run.
// Advance passes false for callback so that it can raise onUpdate ahead of onRewind.
void LandOnStart(Tween::State& s, bool callback) {
    Capture(s);
    s.position = 0;
    s.completedLoops = 0;
    s.complete = false;
    s.playing = false;
    ApplyNow(s);
    if (callback) Call(s.onRewind);
}

}  // namespace

bool Tween::Live() const {
    if (!IsActive()) return false;
    if (TargetAlive(*s_)) return true;
    KillState(*s_, false);  // its target is gone: nothing left to move
    return false;
}

void Tween::Advance(State& s, double dt) {
    if (s.killed || !s.playing) return;
    if (!TargetAlive(s)) {
        KillState(s, false);
        return;
    }
    if (!s.backwards) {
        if (s.delayElapsed < s.delay) {
            s.delayElapsed += dt;
            if (s.delayElapsed + kEpsilon < s.delay) return;
            // Time beyond the delay goes into the first loop: with a delay of 0.25 and steps of
            // 0.1, the third step leaves 0.05.
            dt = std::max(0.0, s.delayElapsed - s.delay);
            s.delayElapsed = s.delay;
        }
        Capture(s);
        s.position += dt;
        // One long step may cross several loops: 2.5 s into a tween of three 1 s loops passes two
        // borders and leaves position 0.5 in the third.
        while (s.position + kEpsilon >= s.duration) {
            if (s.loops >= 0 && s.completedLoops + 1 >= s.loops) {
                CompleteState(s);
                return;
            }
            // The position can never fall below a zero duration, so without this exit an endless
            // tween would hang here.
            if (s.duration <= 0) {
                s.position = 0;
                break;
            }
            ++s.completedLoops;
            // The epsilon lets a position just short of the duration pass, which would turn
            // negative here without the clamp.
            s.position = std::max(0.0, s.position - s.duration);
            Call(s.onStepComplete);
            // The callback may have paused or killed the tween.
            if (s.killed || !s.playing) return;
        }
    } else {
        s.position -= dt;
        // Mirrors the forward case: at 0.25 with two loops done, a 0.5 s step gives -0.25, then
        // one loop done at 0.75 for a 1 s loop.
        while (s.position <= kEpsilon) {
            if (s.completedLoops == 0) {
                LandOnStart(s, false);
                Call(s.onUpdate);
                Call(s.onRewind);
                return;
            }
            --s.completedLoops;
            s.position += s.duration;
            if (s.duration <= 0) break;
        }
    }
    ApplyNow(s);
    Call(s.onUpdate);
}

Tween& Tween::SetEase(Ease e) {
    if (s_) s_->ease = e;
    return *this;
}
Tween& Tween::SetDelay(double seconds) {
    if (s_) s_->delay = seconds > 0 ? seconds : 0;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (s_) {
        // Zero loops count as one, and negative counts become -1, endless.
        s_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        s_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetRealTime(bool realTime) {
    if (s_) s_->realTime = realTime;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (s_) s_->autoKill = autoKill;
    return *this;
}
Tween& Tween::ReplacePrevious() {
    // Tweens without a target share a null key, so matching on it would kill unrelated ones. This
    // tween's own state is passed as the exception because the runner already lists it.
    if (!IsActive() || !s_->targetKey) return *this;
    if (Engine* e = Engine::CurrentOrNull())
        if (TweenRunner* r = e->system<TweenRunner>()) r->KillMatching(s_->targetKey, s_->property, s_.get());
    return *this;
}
Tween& Tween::OnComplete(TweenCallback fn) {
    if (s_) s_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(TweenCallback fn) {
    if (s_) s_->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnRewind(TweenCallback fn) {
    if (s_) s_->onRewind = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(TweenCallback fn) {
    if (s_) s_->onKill = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(TweenCallback fn) {
    if (s_) s_->onStepComplete = std::move(fn);
    return *this;
}

void Tween::Pause() {
    if (Live()) s_->playing = false;
}

void Tween::Play() {
    if (!Live()) return;
    // A tween at its end in the current direction has nowhere to go; it needs a Rewind, a Restart
    // or a change of direction.
    if (!s_->backwards && s_->complete) return;
    if (s_->backwards && s_->position <= 0 && s_->completedLoops == 0) return;
    s_->playing = true;
}

void Tween::PlayForward() {
    if (!Live()) return;
    s_->backwards = false;
    if (!s_->complete) s_->playing = true;
}

void Tween::PlayBackwards() {
    if (!Live()) return;
    auto keep = s_;
    s_->backwards = true;
    if (!s_->started || (s_->position <= 0 && s_->completedLoops == 0)) {
        LandOnStart(*s_, false);
        return;
    }
    // Cleared so that a finished tween kept by auto-kill off can run back from its end.
    s_->complete = false;
    s_->playing = true;
}

void Tween::Rewind() {
    if (!Live()) return;
    auto keep = s_;
    s_->delayElapsed = 0;
    s_->backwards = false;
    if (!s_->started) {
        s_->playing = false;
        return;
    }
    // Taken before LandOnStart resets these values, so a second Rewind in a row raises no
    // onRewind.
    const bool moved = s_->position > 0 || s_->completedLoops > 0 || s_->complete;
    LandOnStart(*s_, moved);
}

void Tween::Restart() {
    if (!Live()) return;
    s_->delayElapsed = 0;
    s_->backwards = false;
    s_->position = 0;
    s_->completedLoops = 0;
    s_->complete = false;
    Capture(*s_);
    // The target jumps to its start at once, even though the delay is then served again.
    ApplyNow(*s_);
    s_->playing = true;
}

void Tween::Complete() {
    if (!Live()) return;
    auto keep = s_;
    CompleteState(*s_);
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    auto keep = s_;
    // With auto-kill on this already kills the tween, and the call below does nothing; an endless
    // tween skips completion and is just killed.
    if (complete && TargetAlive(*s_)) CompleteState(*s_);
    KillState(*s_, true);
}

void Tween::Goto(double seconds, bool andPlay) {
    if (!Live()) return;
    State& s = *s_;
    Capture(s);
    s.delayElapsed = s.delay;
    const double total = s.loops < 0 ? seconds : s.duration * s.loops;
    double t = std::clamp(seconds, 0.0, std::max(0.0, total));
    if (s.duration > 0) {
        int loop = static_cast<int>(std::floor(t / s.duration));
        // The exact end would fall into a loop that doesn't exist: 6 s into three loops of 2 s
        // gives loop 3, cut to 2, so the position becomes 2, the end of the last loop. At 5 s it
        // is loop 2, position 1.
        if (s.loops >= 0 && loop >= s.loops) loop = s.loops - 1;
        s.completedLoops = loop;
        s.position = t - loop * s.duration;
    } else {
        s.completedLoops = 0;
        s.position = 0;
    }
    s.complete = s.loops >= 0 && t >= total;
    ApplyNow(s);
    s.playing = andPlay && !s.complete;
}

}  // namespace oc
