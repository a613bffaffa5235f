/*
 * Decides after each frame whether a session still moves on, and words the reason once it does
 * not. Check times a pause for as long as its reasons stay the same, while FrameCapReached handles
 * a session that used up its frames. Both latch stalled_, so the first cause found stays in
 * reason_ and later calls leave it alone.
 */
#include "apps/runner/StallWatch.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ScreenManager.h"

namespace overcity {

long long StallWatch::FrameCap(double gameSeconds, int fps) {
    // 60 s at 30 fps gives 60 * 30 * 50 + 100 = 90,100 frames.
    return static_cast<long long>(gameSeconds * fps * 50) + 100;
}

std::string StallWatch::WhatIsOpen(oc::Engine&) {
    std::string out = ScreenManager::HaveInstance() ? ScreenManager::Instance()->Describe()
                                                    : "screens: none; waiting to open: none; spotlight: none";
    out += "; pause reasons: ";
    out += ExtraStageManager::HaveInstance() ? ExtraStageManager::Instance()->pause().Describe() : "no stage";
    return out;
}

bool StallWatch::Check(oc::Engine& engine) {
    if (stalled_) return true;
    const StagePause* pause = ExtraStageManager::HaveInstance() ? &ExtraStageManager::Instance()->pause() : nullptr;
    if (!pause || !pause->paused()) {
        // A negative value means no pause is being timed, so the next one starts its own 30 s.
        pausedSince_ = -1;
        return false;
    }
    // A pause for other reasons than before is progress (one screen answered, the next up).
    const std::string reasons = pause->Describe();
    // Real time, since game time may crawl under a pause.
    const double now = engine.time().realTime();
    if (pausedSince_ < 0 || reasons != pausedFor_) {
        pausedSince_ = now;
        pausedFor_ = reasons;
        return false;
    }
    if (now - pausedSince_ <= kStallSeconds) return false;
    stalled_ = true;
    reason_ = fmt::format("the stage stayed paused for {:.0f} s at game time {:.1f} s ({})", kStallSeconds,
                          engine.time().time(), WhatIsOpen(engine));
    return true;
}

void StallWatch::FrameCapReached(oc::Engine& engine, long long frames) {
    if (stalled_) return;
    stalled_ = true;
    reason_ = fmt::format("the frame cap ({} frames) was reached at game time {:.1f} s ({})", frames,
                          engine.time().time(), WhatIsOpen(engine));
}

}  // namespace overcity
