/*
 * Plays the boss cut scene in the real city and checks what it borrows and gives back: the main
 * camera, the player's input and the player's mortality. The test starts the event near the
 * player, looks once while the shot is on the boss and once after it should have ended, and then
 * waits to see the boss descend unaided. The checks depend on that timeline, so the waits belong
 * together.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/population/AIContoller.h"
#include "game/world_events/BossFight.h"
#include "game/world_events/BossFightEvent.h"
#include "platform/character/ControllerInput.h"
#include "platform/character/HealthComponent.h"
#include "platform/character/ThirdPersonCamera.h"
#include "support/ContentConfig.h"

namespace {

struct BossFightCityTest : ::testing::Test {
    oc::Engine engine{oc::test::ContentConfig()};
    void SetUp() override {
        engine.scenes().LoadScene("City");
        // Gives the scene a second to build and the stage to have its player before a test looks
        // for them.
        StepSeconds(1);
    }
    void StepSeconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 30 + 0.5); ++i) engine.Step(1.0 / 30);
    }
};

// The scripted camera the event borrows is the main camera, so the window shows the swing.
TEST_F(BossFightCityTest, TheCutSceneSwingsTheMainCameraToTheBossAndBackToThePlayer) {
    auto* boss = engine.world().FindObjectOfType<BossFightEvent>(true);
    ASSERT_NE(boss, nullptr);
    ExtraStageManager* stage = ExtraStageManager::Instance();
    ASSERT_NE(stage, nullptr);
    oc::Camera* main = oc::Camera::mainOf(engine);
    ASSERT_NE(main, nullptr);
    // The event moves simpleCam, so the camera checks below mean something only if that is the
    // main camera's object.
    ASSERT_EQ(stage->simpleCam.get(), &main->object());
    auto* control = dynamic_cast<ExtraPlayerControl*>(stage->player.get());
    ASSERT_NE(control, nullptr);
    oc::ThirdPersonCamera* tp = control->controllerInput->camera();
    ASSERT_NE(tp, nullptr);
    ASSERT_TRUE(tp->enabled());

    const oc::Vec3 p = control->transform().position();
    boss->Activate(p + oc::Vec3(60, 0, 0));
    // The event may find no room for the boss and then starts no cut scene. That depends on the
    // city's layout, so the test is skipped rather than failed.
    if (!boss->cutSceneRunning()) GTEST_SKIP() << "no free spot beside the spawn point";
    EXPECT_TRUE(control->controllerInput->lockInput);
    StepSeconds(0.55);
    auto fights = engine.world().FindObjectsOfType<BossFight>();
    ASSERT_EQ(fights.size(), 1u);
    // A copy of the boss's place during the shot, kept as the starting height for the descent
    // check at the end.
    const oc::Vec3 spot = fights[0]->transform().position();
    EXPECT_NEAR(glm::distance(main->transform().position(), spot), BossFightEvent::kShotDistance, 1.0f);

    // The player cannot be hurt meanwhile.
    const float health = control->CurrentHealth();
    oc::DamageRecord blow;
    blow.damageValue = 50;
    control->characterController->health->TakeDamage(blow);
    EXPECT_EQ(control->CurrentHealth(), health);

    // About 2.15 s after the start, by which time the cut scene must be over and everything handed
    // back.
    StepSeconds(1.6);
    EXPECT_FALSE(boss->cutSceneRunning());
    EXPECT_TRUE(tp->enabled());
    EXPECT_FALSE(control->controllerInput->lockInput);
    EXPECT_LT(glm::distance(main->transform().position(), control->transform().position()), 15.0f)
        << "back beside the player";
    // The same blow as before now has to hurt, which proves that the earlier one was blocked and
    // not simply harmless.
    control->characterController->health->TakeDamage(blow);
    EXPECT_LT(control->CurrentHealth(), health) << "mortal again";

    StepSeconds(8);
    // Eight more seconds have passed, so the handle is checked again before use.
    ASSERT_TRUE(fights[0]);
    EXPECT_LT(fights[0]->transform().position().y, spot.y - 20) << "the boss comes down by itself";
}

}  // namespace
