/*
 * Flies the player from a set height and checks how a glide starts, steers and ends. Each test
 * loads a scene, hovers the body, starts the glide by the jump input or directly, then steps the
 * engine and reads the body's velocity and which controls are enabled.
 */
#include "TraversalFixture.h"
#include "engine/input/InputSystem.h"
#include "game/core/ActivatibleButton.h"
#include "game/player/CameraController.h"
#include "platform/character/ControllerInput.h"
#include "platform/character/ThirdPersonCamera.h"

namespace {

using GlideTest = TraversalFixture;

TEST_F(GlideTest, AJumpHighUpStartsTheGlideAndTheNextOneDropsThePlayer) {
    Load(true, "City");  // once in the game's own city
    Hover(30);
    ASSERT_GT(traversal->GroundDistance, 5);
    traversal->JumpInput();
    ASSERT_TRUE(traversal->gliding);
    EXPECT_TRUE(animator().GetBool("IsGliding"));
    EXPECT_FALSE(controller().enabled());
    EXPECT_FALSE(player->controllerInput->enabled());
    EXPECT_TRUE(player->glideCam->enabled());
    EXPECT_FALSE(player->controllerInput->camera()->enabled());
    EXPECT_EQ(hud().glideBtn->image->color, hud().glideBtn->activeColor);
    Steps(5);
    EXPECT_FLOAT_EQ(body().velocity().y, -traversal->glideFallSpeed) << "a steady sink";
    EXPECT_LT(glm::length(oc::Vec3(body().velocity().x, 0, body().velocity().z)), 0.01f) << "no steering, no drift";

    // The same input toggles: in the air it began the glide, now it ends it. Each switch flipped
    // above must flip back, and the sink speed must not carry over into the fall.
    traversal->JumpInput();
    EXPECT_FALSE(traversal->gliding);
    EXPECT_EQ(body().velocity(), oc::Vec3(0));
    EXPECT_TRUE(controller().enabled());
    EXPECT_TRUE(player->controllerInput->camera()->enabled());
    EXPECT_FALSE(player->glideCam->enabled());
    EXPECT_EQ(hud().glideBtn->image->color, hud().glideBtn->baseColor);
}

TEST_F(GlideTest, SteeringSpeedsUpAlongTheCamera) {
    Load(true);
    Hover(60);
    traversal->StartGlide();
    traversal->StartGlide();  // a second start changes nothing
    // Flattened before normalising, so the camera's pitch does not lower the dot product below.
    const oc::Vec3 forward = glm::normalize(oc::Vec3(camera().transform().forward().x, 0, camera().transform().forward().z));
    float last = 0;
    for (int i = 0; i < 30; ++i) {
        engine.system<oc::InputSystem>()->GetOrCreateAxis("VirtualVertical").Update(1);
        Steps(1);
        const oc::Vec3 flat(body().velocity().x, 0, body().velocity().z);
        EXPECT_GE(glm::length(body().velocity()) + 1e-3f, last);
        last = glm::length(body().velocity());
        // Checked only in the last frame: early on the flat velocity may be close to zero, and
        // normalising that gives no usable direction.
        if (i == 29) {
            EXPECT_GT(glm::dot(glm::normalize(flat), forward), 0.95f);
        }
    }
}

TEST_F(GlideTest, TheGlideEndsAfterHalfASecondWithinTwoMetresOfTheGround) {
    Load(true);
    Hover(2.5f);
    traversal->StartGlide();
    // Measured in game time; the 5 s cap in the loop makes a glide that never ends fail instead of
    // hanging.
    const double started = engine.time().time();
    while (traversal->gliding && engine.time().time() - started < 5) Steps(1);
    EXPECT_FALSE(traversal->gliding);
    // 0.5 m to sink at 3 m/s, then half a second within 2 m.
    EXPECT_NEAR(engine.time().time() - started, 0.5 / traversal->glideFallSpeed + 0.5, 0.15);
    EXPECT_TRUE(controller().enabled());
}

}  // namespace
