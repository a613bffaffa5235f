#pragma once
// Plays the game through the input layer as a person would: it taps on-screen buttons with a
// finger (a press one frame, the release the next). For now it answers the pop-ups that stand
// between start-up and play; walking and picking up gems come with the player.

#include <string>

#include "engine/core/Math.h"

namespace oc {
class Engine;
class RectTransform;
}  // namespace oc

namespace overcity {

class Autopilot {
public:
    explicit Autopilot(std::string mode) : mode_(std::move(mode)) {}
    // Before each frame.
    void BeforeFrame(oc::Engine& engine);
    int taps() const { return taps_; }

private:
    // Starts a tap on the centre of a rectangle; false when one is already under way.
    bool Tap(oc::Engine& engine, const oc::RectTransform& target);

    std::string mode_;
    bool fingerDown_ = false;
    int taps_ = 0;
    static constexpr int kFinger = 7;
};

}  // namespace overcity
