#pragma once
// Game time (scaled by the global time scale) and real time (unscaled), in seconds.

#include <cstdint>

#include "engine/core/WallClock.h"

namespace oc {

class Time {
public:
    // Game seconds since start; advances by deltaTime() each frame.
    double time() const { return time_; }
    // Game seconds of this frame; the fixed step while physics-step handlers run.
    double deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    // Real seconds since start and of this frame, unaffected by the time scale.
    double realTime() const { return realTime_; }
    double realDeltaTime() const { return realDeltaTime_; }
    // The physics step in game seconds (default 0.02).
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(double seconds) { fixedDeltaTime_ = seconds > 0 ? seconds : 0.02; }
    // Game time of the current physics step.
    double fixedTime() const { return fixedTime_; }
    // Global time scale: 1 is normal speed, 0.001 nearly stops game time.
    double timeScale() const { return timeScale_; }
    void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // A frame never advances game time by more than this many (unscaled) seconds.
    double maximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(double s) { maximumDeltaTime_ = s > 0 ? s : 1.0 / 3.0; }
    // Physics steps run per frame at most; the remainder is dropped so a slow frame
    // never snowballs.
    int maxPhysicsStepsPerFrame = 8;
    std::int64_t frameCount() const { return frameCount_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }
    // The device's calendar date (settable for tests); see WallClock.h.
    WallClock& wallClock() { return wallClock_; }
    const WallClock& wallClock() const { return wallClock_; }

private:
    friend class Engine;
    double time_ = 0, deltaTime_ = 0, realTime_ = 0, realDeltaTime_ = 0;
    double fixedDeltaTime_ = 0.02, fixedTime_ = 0, accumulator_ = 0;
    double timeScale_ = 1, maximumDeltaTime_ = 1.0 / 3.0;
    std::int64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
    WallClock wallClock_;
};

}  // namespace oc
