#pragma once
// Tells a session that stopped making progress: the stage stayed paused for more than
// kStallSeconds of session time (nothing the autopilot could answer), or the session used
// more frames than its game time can need (game time crawling under a pause). Then it names
// what was open: the screens with their answers, the pause reasons, the spotlight.

#include <string>

namespace oc {
class Engine;
}

namespace overcity {

class StallWatch {
public:
    // Seconds of session (real) time a pause may last before the session counts as stalled.
    static constexpr double kStallSeconds = 30;

    // The most frames a session of gameSeconds at fps may take: fifty times what it needs,
    // plus a margin for start-up.
    static long long FrameCap(double gameSeconds, int fps);

    // After each frame; true once the session is stalled (reason() says why).
    bool Check(oc::Engine& engine);
    // At the frame cap.
    void FrameCapReached(oc::Engine& engine, long long frames);

    bool stalled() const { return stalled_; }
    const std::string& reason() const { return reason_; }

    // "screens: ...; waiting to open: ...; spotlight: ...; pause reasons: ..."
    static std::string WhatIsOpen(oc::Engine& engine);

private:
    double pausedSince_ = -1;
    std::string pausedFor_;
    bool stalled_ = false;
    std::string reason_;
};

}  // namespace overcity
