/*
 * Exercises the character controller on flat ground, covering jumping, stamina, moving, locks,
 * knockdown and death, and then the third-person camera that follows it. SetUp drops the character
 * onto the ground and lets it settle, since a jump needs ground contact. Tests feed input or set
 * fields directly, advance the engine by steps or seconds and compare positions with the
 * controller's own settings. The camera tests use the same character as their target and compare
 * the camera with its pivot, the walls and the body.
 */
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "platform/character/ThirdPersonCamera.h"

namespace oc::test {
namespace {

struct ControllerTest : CharacterFixture {
    CharacterController* c = nullptr;
    // Counts onJump, so a test can tell a refused jump from one that went through.
    int jumps = 0;
    void SetUp() override {
        Ground();
        c = Player();
        c->onJump.Subscribe([this] { ++jumps; });
        Seconds(0.5);  // settle on the ground
    }
};

TEST_F(ControllerTest, StandsOnTheGround) {
    EXPECT_TRUE(c->isGrounded);
    EXPECT_NEAR(c->transform().position().y, 0, 0.05f);
    EXPECT_LT(c->groundDistance, 0.1f);
}

TEST_F(ControllerTest, JumpNeedsStaminaAndTheGround) {
    c->stamina = c->jumpStamina - 1;
    // Regeneration is off, so the stamina figures below depend on the jumps alone.
    c->staminaRegen = 0;
    EXPECT_FALSE(c->JumpInput());
    EXPECT_EQ(jumps, 0);

    // Enough for one jump but not for two: 1.5 times the cost leaves 0.5 after the first.
    c->stamina = c->jumpStamina * 1.5f;
    ASSERT_TRUE(c->JumpInput());
    EXPECT_EQ(jumps, 1);
    EXPECT_TRUE(c->isJumping);
    EXPECT_FLOAT_EQ(c->stamina, c->jumpStamina * 0.5f);
    EXPECT_FALSE(c->JumpInput());  // in the air
    Seconds(0.3);
    EXPECT_GT(c->transform().position().y, 0.5f);
    EXPECT_GT(c->verticalVelocity, -20);
    Seconds(1.5);
    EXPECT_TRUE(c->isGrounded);
    EXPECT_FALSE(c->isJumping);
    EXPECT_NEAR(c->heightReached, c->transform().position().y, 0.05f);  // reset on landing
    EXPECT_FALSE(c->JumpInput());  // half the cost left and no regeneration
    EXPECT_EQ(jumps, 1);
}

TEST_F(ControllerTest, JumpReachesAboutItsHeightAndStaminaComesBack) {
    c->stamina = c->maxStamina;
    ASSERT_TRUE(c->JumpInput());
    float top = 0, reached = 0;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        top = std::max(top, c->transform().position().y);
        // Sampled only in the air, because heightReached is reset on landing and the peak would be
        // lost.
        if (!c->isGrounded) reached = c->heightReached;
    }
    EXPECT_NEAR(top, c->jumpHeight, 0.25f);
    EXPECT_NEAR(reached, top, 0.05f);
    // The exact comparison below also shows that regeneration stops at the maximum and does not
    // run past it.
    Seconds(4);
    EXPECT_FLOAT_EQ(c->stamina, c->maxStamina);
}

TEST_F(ControllerTest, MovesRelativeToTheCameraAndTurnsThatWay) {
    Object* camObj = engine.world().CreateObject("Camera");
    // The tilt must not slow the character: only the camera's heading counts, so full input still
    // covers about runSpeed metres along x in the first second.
    camObj->transform().SetEulerAngles({20, 90, 0});  // looking along +X, tilted down
    c->cameraTransform = camObj;
    c->SetInput(0, 1);
    Seconds(1);
    const Vec3 p = c->transform().position();
    EXPECT_NEAR(p.x, c->runSpeed * 1.0f, 0.6f);  // full input runs
    EXPECT_NEAR(p.z, 0, 0.05f);
    EXPECT_GT(glm::dot(c->transform().forward(), kRight), 0.99f);

    c->SetInput(0.3f, 0);  // light input walks, to the camera's right (-Z here)
    const Vec3 before = c->transform().position();
    Seconds(1);
    const Vec3 moved = c->transform().position() - before;
    EXPECT_NEAR(moved.z, -c->walkSpeed * 0.5f, 0.3f);
    // The run along x from the first half must have died down once the input points elsewhere.
    EXPECT_NEAR(moved.x, 0, 0.1f);
}

TEST_F(ControllerTest, LocksAndDisabledHoldTheCharacter) {
    c->lockAnimMovement = true;
    c->SetInput(0, 1);
    Seconds(0.5);
    EXPECT_NEAR(glm::length(c->transform().position() - Vec3(0, 0, 0)), 0, 0.05f);
    EXPECT_FALSE(c->JumpInput());

    c->lockAnimMovement = false;
    // The lock is tied to the state's name, so the end of Idle leaves it in place and only the end
    // of PowerShot releases it.
    c->LockAnimRotation(true, "PowerShot");
    const Quat facing = c->transform().rotation();
    // Sideways input would turn a free character, so an unchanged facing shows that the lock
    // holds.
    c->SetInput(1, 0);
    Seconds(0.3);
    EXPECT_LT(Angle(facing, c->transform().rotation()), 0.5f);
    c->OnAnimationStateEnd("Idle");
    EXPECT_TRUE(c->lockAnimRotation);
    c->OnAnimationStateEnd("PowerShot");
    EXPECT_FALSE(c->lockAnimRotation);

    // Disabled, the body is left to whoever moves it (glide, hook).
    c->SetEnabled(false);
    // An enabled controller would steer the speed back toward its input; here the body has to keep
    // what it was given.
    c->body->velocity() = Vec3(0, 0, 3);
    Steps(1);
    EXPECT_NEAR(c->body->velocity().z, 3, 0.5f);
}

TEST_F(ControllerTest, KnockedDownOrDeadItNeitherMovesNorJumps) {
    c->EnableRagdoll();
    c->SetInput(0, 1);
    EXPECT_FALSE(c->JumpInput());
    // Ends the knockdown, so that the checks after the blow test death by itself.
    c->ResetRagdoll();
    DamageRecord d;
    d.damageValue = 1000;
    c->health->TakeDamage(d);
    // Set again after the blow, so the character has input to ignore while it is dead.
    c->SetInput(0, 1);
    Seconds(0.5);
    EXPECT_NEAR(c->transform().position().z, 0, 0.05f);
    EXPECT_FALSE(c->JumpInput());
}

TEST_F(ControllerTest, ThirdPersonCameraFollowsAndChangesState) {
    Object* camObj = engine.world().CreateObject("Camera");
    auto states = std::make_unique<CameraStateSet>();
    states->name = CameraStateSet::kDefaultName;
    CameraStateSet::State def, aim;
    def.name = "Default";
    def.distance = 4;
    aim.name = "Aiming";
    aim.distance = 1.5f;
    states->states = {def, aim};
    // The set is registered before the camera is added, so the camera can find it by its default
    // name.
    engine.assets().AddAsset(std::move(states));
    auto* cam = camObj->AddComponent<ThirdPersonCamera>();
    cam->SetTarget(&c->object());
    cam->yaw = 0;
    cam->pitch = 0;
    Steps(1);
    // The camera sits distance behind the pivot and right to its side. The two offsets are at
    // right angles, so the straight-line length is their hypotenuse.
    EXPECT_NEAR(glm::length(cam->transform().position() - cam->pivot()), std::hypot(4.0f, def.right), 1e-3f);
    // Passing false switches at once, so a single step is enough to reach the new distance.
    cam->ChangeState("Aiming", false);
    Steps(1);
    EXPECT_NEAR(glm::length(cam->transform().position() - cam->pivot()), std::hypot(1.5f, aim.right), 1e-3f);
    // An unknown name leaves the current state as it was.
    cam->ChangeState("NoSuchState", false);
    EXPECT_EQ(cam->currentState(), "Aiming");
    cam->ResetState();  // smooth: gets there over a few frames
    Steps(1);
    const float mid = glm::length(cam->transform().position() - cam->pivot());
    // Between the 1.5 m of Aiming and the 4 m of Default, and near neither, which shows that the
    // change is blended.
    EXPECT_GT(mid, 1.6f);
    EXPECT_LT(mid, 3.9f);
    Seconds(2);
    EXPECT_NEAR(glm::length(cam->transform().position() - cam->pivot()), std::hypot(4.0f, def.right), 1e-2f);

    // Input is scaled by 120 degrees per unit here: 0.75 * 120 = 90.
    cam->FeedInput(0.75f, 0);  // 90 degrees of yaw
    Steps(1);
    EXPECT_NEAR(cam->yaw, 90, 1e-3f);
    cam->heightModifier = 1.5f;
    Steps(1);
    EXPECT_NEAR(cam->pivot().y - c->transform().position().y, def.height * 1.5f, 1e-3f);
}

}  // namespace
}  // namespace oc::test

namespace oc::test {
namespace {

// Backed into the corner of two buildings, the camera stays out of the walls and out of the body.
TEST_F(ControllerTest, TheCameraInACornerOfTwoWallsStaysOutOfTheWallsAndTheBody) {
    // Centred at z = -1.2 and 0.4 thick, so its inner face is at z = -1.0; the left wall's inner
    // face is at x = -0.8. The character stands at the origin, with less than a metre to the
    // nearer wall.
    Box("WallBack", {0, 5, -1.2f}, {10, 10, 0.4f}, "Building");
    Box("WallLeft", {-1.0f, 5, 0}, {0.4f, 10, 10}, "Building");
    Object* camObj = engine.world().CreateObject("Camera");
    camObj->SetActive(false);  // the wall mask is made at creation, from the layers set here
    auto* cam = camObj->AddComponent<ThirdPersonCamera>();
    cam->collisionLayers = {"Building", "Ground"};
    cam->SetTarget(&c->object());
    camObj->SetActive(true);
    const float nearClip = 0.3f, bodyRadius = 0.3f, bodyTop = 1.8f;
    // Yaw 0 puts the camera toward the back wall, 90 toward the left one and 45 into the corner,
    // each with four pitches from below to above.
    for (const float yaw : {0.0f, 20.0f, 45.0f, 70.0f, 90.0f})
        for (const float pitch : {-20.0f, 0.0f, 12.0f, 40.0f}) {
            cam->yaw = yaw;  // looking out of the corner, the camera behind it toward the walls
            cam->pitch = pitch;
            Steps(1);
            const Vec3 at = cam->transform().position();
            SCOPED_TRACE(::testing::Message() << "yaw " << yaw << " pitch " << pitch << " at " << at.x << "," << at.y << "," << at.z);
            EXPECT_GT(at.z, -1.0f + nearClip * 0.5f) << "in front of the back wall";
            EXPECT_GT(at.x, -0.8f + nearClip * 0.5f) << "in front of the left wall";
            const Vec3 feet = c->transform().position();
            const float across = glm::length(Vec2(at.x - feet.x, at.z - feet.z));
            const bool overHead = at.y > feet.y + bodyTop + nearClip;
            // The camera must be more than 0.3 + 0.3 = 0.6 m from the body's axis, or more than
            // 1.8 + 0.3 = 2.1 m above the feet. Straight toward the left wall it may go only 0.65
            // m out, which leaves a narrow band, so passing over the head has to count as well.
            EXPECT_TRUE(across > bodyRadius + nearClip || overHead) << "the near plane clear of the body";
        }
}

}  // namespace
}  // namespace oc::test
