/*
 * Measures how long a stage start takes, in frames that follow the one that changed the scene.
 * AfterStep takes its zero points on the scene change, then on later frames stamps three marks
 * through Now: cover gone, player free, on-screen controls shown. A mark's negative seconds means
 * it is still open, so a mark is set once per scene. The clock goes idle when the cover and
 * controls marks are both set, and stays so until the next scene change.
 */
#include "apps/client/StageWaitClock.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/IStagePlayer.h"
#include "game/core/UIControl.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerParts.h"

namespace overcity::client {

namespace {

// The player falls or walks under its own control: off the plane, not frozen.
bool PlayerFree(const ExtraStageManager& stage) {
    IStagePlayer* player = stage.player.get();
    // A player with a parent transform is being carried, so it does not count as free.
    if (!player || player->PlayerObject().transform().parent()) return false;
    const PlayerMovement* movement = player->Parts().movement.get();
    // A player without a movement part has nothing to freeze it and counts as free.
    return !movement || movement->mode() != MovementMode::Frozen;
}

// A stage without on-screen controls counts as showing them, so the wait can still end.
bool ControlsShown(const ExtraStageManager& stage) {
    const oc::Object* controls = stage.UIControl ? stage.UIControl->controlUI.get() : nullptr;
    return !controls || controls->activeInHierarchy();
}

}  // namespace

StageWaitClock::Mark StageWaitClock::Now(oc::Engine& engine) const {
    Mark m;
    m.real = engine.time().realTime() - real0_;
    m.game = engine.time().time() - game0_;
    // real starts at zero after the loading frame, so the two add without overlap: 0.07 s of
    // loading and 0.08 s after it give 0.15 s.
    m.seconds = loadingFrame_ + m.real;
    return m;
}

void StageWaitClock::AfterStep(oc::Engine& engine, bool sceneChanged, std::chrono::steady_clock::time_point start) {
    if (sceneChanged) {
        scene_ = engine.scenes().activeSceneName();
        loadingFrame_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        real0_ = engine.time().realTime();
        game0_ = engine.time().time();
        frames_ = 0;
        ready_ = steers_ = controls_ = Mark{};
        waiting_ = true;
        return;
    }
    if (!waiting_ || !ExtraStageManager::HaveInstance()) return;
    const ExtraStageManager& stage = *ExtraStageManager::Instance();
    ++frames_;
    if (ready_.seconds < 0) {
        const oc::Object* cover = stage.UIControl ? stage.UIControl->loadingDisplay.get() : nullptr;
        if (!cover || !cover->activeInHierarchy()) {
            ready_ = Now(engine);
            std::printf("overcity: \"%s\" ready after %.2f s (the loading frame %.2f s, then %d frames)\n", scene_.c_str(),
                        ready_.seconds, loadingFrame_, frames_);
        }
    }
    const bool shown = ControlsShown(stage);
    if (steers_.seconds < 0 && PlayerFree(stage)) steers_ = Now(engine);
    // Controls that show before the player is free must wait for the steering mark, because the
    // printed line reports both.
    if (controls_.seconds < 0 && shown && steers_.seconds >= 0) {
        controls_ = Now(engine);
        std::printf("overcity: \"%s\": keys and sticks steer after %.2f s (the loading frame %.2f s, then %.2f s of real "
                    "time, %.2f s of game time); the on-screen controls after %.2f s (%.2f s of game time)\n",
                    scene_.c_str(), steers_.seconds, loadingFrame_, steers_.real, steers_.game, controls_.seconds,
                    controls_.game);
    }
    if (ready_.seconds >= 0 && controls_.seconds >= 0) waiting_ = false;
}

}  // namespace overcity::client
