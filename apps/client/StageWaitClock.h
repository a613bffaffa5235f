#pragma once
// How long a stage keeps the player waiting, from the frame that loads it (the tap on Play or
// a travel gate) to the first moment the player steers and to the on-screen controls, in the
// wall time of the loading frame plus the real and game time of the frames after it (a live
// window's frames take their real time). Prints one line at each milestone:
//
//   overcity: "City" ready after ... (the loading cover goes)
//   overcity: "City": keys and sticks steer after 0.15 s (the loading frame 0.07 s, then
//             0.08 s of real time, 0.07 s of game time); the on-screen controls after 2.70 s ...
//
// The window client's keys and stick reach the player while the on-screen controls are
// hidden (SdlInputMap), so they steer from the moment the player is free: off the plane of
// the arrival and not frozen. Touch steers with the on-screen joystick.

#include <chrono>
#include <string>

namespace oc {
class Engine;
}

namespace overcity::client {

class StageWaitClock {
public:
    // Call after each engine step; start is the wall time the frame began.
    void AfterStep(oc::Engine& engine, bool sceneChanged, std::chrono::steady_clock::time_point start);

    struct Mark {
        double seconds = -1;  // wall time of the loading frame plus real time after it; -1: not yet
        double real = 0, game = 0;
    };
    const Mark& ready() const { return ready_; }
    const Mark& keysSteer() const { return steers_; }
    const Mark& controls() const { return controls_; }

private:
    Mark Now(oc::Engine& engine) const;

    bool waiting_ = false;
    std::string scene_;
    double loadingFrame_ = 0, real0_ = 0, game0_ = 0;
    int frames_ = 0;
    Mark ready_, steers_, controls_;
};

}  // namespace overcity::client
