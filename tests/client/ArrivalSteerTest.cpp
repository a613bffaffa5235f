#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "apps/client/WindowClient.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/IStagePlayer.h"
#include "game/core/UIControl.h"
#include "support/TempDir.h"

namespace {

struct Flight {
    bool boarded = false, dropped = false, controls = false;
    oc::Vec3 dropAt{0}, controlsAt{0};
    double controlsGameTime = 0;
};

// The City's arrival in the window client, W held from the boarding on when hold is set: where
// the player is when it leaves the plane and when the on-screen controls come.
Flight FlyIn(bool hold) {
    oc::test::TempDir dir;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    overcity::RunnerOptions o;
    o.seconds = 4;
    o.fps = 30;
    o.dataDir = dir / "data";
    o.contentDir = OVERCITY_CONTENT_DIR;
    o.autopilot = "none";
    o.startScene = "City";
    o.screenshot = dir / "arrival.png";
    Flight f;
    bool pressed = false;
    overcity::SessionHooks hooks;
    hooks.beforeFrame = [&](oc::Engine& engine) {
        if (!ExtraStageManager::HaveInstance()) return;
        ExtraStageManager* stage = ExtraStageManager::Instance();
        IStagePlayer* player = stage->player.get();
        if (!player || !stage->UIControl || f.controls) return;
        const oc::Transform& body = player->PlayerObject().transform();
        if (body.parent()) f.boarded = true;
        // Pressed once the player hangs under the plane: the on-screen controls are hidden then.
        if (hold && f.boarded && !pressed) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_w;
            pressed = SDL_PushEvent(&e) == 1;
        }
        if (f.boarded && !f.dropped && !body.parent()) {
            f.dropped = true;
            f.dropAt = body.position();
        }
        if (f.dropped && stage->UIControl->controlUI && stage->UIControl->controlUI->activeInHierarchy()) {
            f.controls = true;
            f.controlsAt = body.position();
            f.controlsGameTime = engine.time().time();
        }
    };
    hooks.finished = [&](oc::Engine&) { return f.controls; };
    EXPECT_EQ(overcity::client::RunWindow(o, hooks), 0);
    return f;
}

float FlatDistance(const oc::Vec3& a, const oc::Vec3& b) { return glm::length(oc::Vec2(a.x - b.x, a.z - b.z)); }

// The arrival hides the on-screen controls from the drop until the glide is under way, but
// the player is free from the drop: the window's keys steer it from then on.
TEST(ArrivalSteerTest, TheKeysSteerThePlayerFromTheDropBeforeTheOnScreenControlsShow) {
    const Flight still = FlyIn(false), steered = FlyIn(true);
    ASSERT_TRUE(still.dropped && still.controls);
    ASSERT_TRUE(steered.dropped && steered.controls);
    EXPECT_LT(steered.controlsGameTime, 2.5) << "the arrival hands over the on-screen controls within seconds";
    const float idle = FlatDistance(still.dropAt, still.controlsAt);
    const float moved = FlatDistance(steered.dropAt, steered.controlsAt);
    EXPECT_GT(moved, idle + 5) << "W held: " << moved << " m from the drop point; nothing held: " << idle << " m";
}

}  // namespace
