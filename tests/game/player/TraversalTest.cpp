/*
 * Checks the player's jumps, landing sound, jump button, climb prompt and keyboard control on the
 * Yard stage. The first group calls JumpInput or InteractInput directly, advances the engine by
 * frames of 1/30 s and then reads the traversal, the animator, the body and the HUD. KeyboardTest
 * goes through the input system instead. Load has to come first in a test, since it fills the
 * player, skill and traversal pointers that everything after it uses.
 */
#include <cmath>

#include "TraversalFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "game/player/InteractBtn.h"
#include "game/player/JumpButtonUI.h"
#include "platform/character/FreeClimb.h"

namespace {

class TraversalTest : public TraversalFixture {
protected:
    JumpButtonUI& jumpButton() { return *hud().jumpBtn->GetComponent<JumpButtonUI>(); }
    // Adds both step clips, so a touchdown counts whichever of the two is played. The total runs
    // on, so callers compare it with an earlier reading.
    std::size_t Footfalls() {
        auto& audio = oc::AudioSystem::Of(engine);
        return audio.playCount("Step01") + audio.playCount("Step02");
    }
    // Launch speed from v = sqrt(2gh), with gravity scaled by the controller's multiplier, so the
    // double jump is checked against the configured height. abs drops the sign of the downward
    // gravity, which would otherwise put a negative value under the root.
    float JumpSpeed() {
        const float g = std::abs(engine.system<oc::Physics>()->gravity.y);
        return std::sqrt(2 * g * controller().gravityMultiplier * controller().jumpHeight);
    }
};

TEST_F(TraversalTest, TheSecondJumpNeedsThreeTenthsOfASecondAndKeepsTheHorizontalSpeed) {
    Load(true);
    Steps(10);
    ASSERT_LE(traversal->GroundDistance, 0.2f);
    traversal->JumpInput();
    EXPECT_TRUE(traversal->doubleJumpAvailable) << "armed on the ground";
    EXPECT_FLOAT_EQ(jumpButton().cover->fillAmount(), 1);
    EXPECT_GT(body().velocity().y, 0) << "the same press jumps off the ground";
    Steps(6);  // 0.2 s
    traversal->JumpInput();
    EXPECT_TRUE(traversal->doubleJumpAvailable) << "too early";
    EXPECT_FALSE(animator().GetBool("IsJumping"));
    Steps(5);  // 0.37 s
    ASSERT_GT(traversal->GroundDistance, 0.2f);
    // A horizontal speed of 3 is given while the vertical one is left alone, so the jump has to
    // keep the first and overwrite the second.
    body().velocity() = oc::Vec3(3, body().velocity().y, 0);
    controller().moveDirection = oc::Vec3(1, 0, 0);
    traversal->JumpInput();
    EXPECT_FALSE(traversal->doubleJumpAvailable);
    EXPECT_TRUE(animator().GetBool("IsJumping"));
    EXPECT_NEAR(body().velocity().x, 3, 1e-4f) << "horizontal speed kept";
    EXPECT_NEAR(body().velocity().y, JumpSpeed(), 1e-3f) << "vertical speed reset, then the jump";
    traversal->JumpInput();
    EXPECT_FALSE(animator().GetBool("IsGliding")) << "one double jump per air time; low down no glide";
    Steps(60);
    EXPECT_LE(traversal->GroundDistance, 0.2f);
    EXPECT_FALSE(animator().GetBool("IsJumping")) << "the animation's EndJump cleared it";
}

TEST_F(TraversalTest, AJumpWhileClimbingOnlyDisarmsTheDoubleJump) {
    Load(true);
    Hover(3);
    traversal->doubleJumpAvailable = true;
    // Back-dating the last press by a second gets past the 0.3 s wait, so climbing is what stops
    // the double jump here, not the timing.
    traversal->lastJumpInput = engine.time().time() - 1;
    player->freeClimb->isClimbing = true;
    const float stamina = controller().stamina;
    traversal->JumpInput();
    EXPECT_FALSE(traversal->doubleJumpAvailable);
    EXPECT_FALSE(animator().GetBool("IsJumping"));
    EXPECT_FALSE(traversal->gliding);
    EXPECT_EQ(controller().stamina, stamina);
    player->freeClimb->isClimbing = false;
}

TEST_F(TraversalTest, TheLandingSoundPlaysOnceOnTouchdownAndNotWhileStanding) {
    Load(true);
    Hover(3);
    const std::size_t before = Footfalls();
    Steps(40);
    ASSERT_LE(traversal->GroundDistance, 0.2f);
    EXPECT_EQ(Footfalls(), before + 1);
    Steps(60);
    EXPECT_EQ(Footfalls(), before + 1) << "standing still makes no steps";
}

TEST_F(TraversalTest, TheJumpButtonShowsTheFlyIconHighUpAndTheJumpIconOnTheGround) {
    Load(true);
    Hover(30);
    Steps(1);
    EXPECT_EQ(jumpButton().state, 1) << "fly icon";
    EXPECT_FLOAT_EQ(jumpButton().cover->fillAmount(), 0);
    Hover(2);
    Steps(1);
    EXPECT_EQ(jumpButton().state, 0);
    EXPECT_FLOAT_EQ(jumpButton().cover->fillAmount(), 1) << "in the air without the double jump";
    Steps(40);
    EXPECT_FLOAT_EQ(jumpButton().cover->fillAmount(), 0) << "ready on the ground";
}

TEST_F(TraversalTest, TheClimbPromptShowsNearAWallAndTheFirstClimbIsRemembered) {
    Load(true);
    EXPECT_TRUE(traversal->showClimbTut);
    // A climbable wall just in front of the player.
    oc::Object& wall = Target(player->transform().position() + player->transform().forward() * 0.8f +
                                  oc::Vec3(0, 2, 0), "Building", {4, 4, 0.2f}).object();
    wall.SetTag("Climbable");
    // Turning the wall with the player puts its thin side along the view: centred 0.8 m ahead and
    // 0.2 m thick, its near face is 0.7 m from the player's position.
    wall.transform().SetRotation(player->transform().rotation());
    Steps(2);
    auto* btn = hud().interactBtn->GetComponent<InteractBtn>();
    ASSERT_TRUE(btn->object().activeSelf()) << "the prompt shows";
    EXPECT_TRUE(btn->climbBtn->object().activeSelf());

    traversal->InteractInput();
    EXPECT_TRUE(player->freeClimb->isClimbing);
    EXPECT_FALSE(traversal->showClimbTut);
    EXPECT_EQ(engine.prefs().GetInt("FirstTimeClimb"), 1);

    player->freeClimb->EndClimb(0);
    engine.world().Destroy(&wall);
    Steps(2);
    EXPECT_FALSE(btn->object().activeSelf()) << "hidden once nothing is in reach";
}

}  // namespace

namespace {

class KeyboardTest : public TraversalFixture {
protected:
    // Holds the key for one frame and leaves it up for another, so a later tap of the same key is
    // a new press. Two frames have passed on return.
    void Tap(const char* key) {
        auto* in = engine.system<oc::InputSystem>();
        in->SetKey(key, true);
        Steps(1);
        in->SetKey(key, false);
        Steps(1);
    }
};

TEST_F(KeyboardTest, TheKeysOfTheActionMapDriveTheHookTheAbilitiesAndTheJump) {
    Load(true);
    Tap("space");
    EXPECT_TRUE(traversal->doubleJumpAvailable) << "Space jumps";
    Steps(40);
    Target(AheadOfCamera(25), "Building", {12, 12, 1});
    Tap("f");
    EXPECT_TRUE(traversal->grapplePrep) << "F aims the hook";
    Tap("x");
    // Tap runs two frames, so the hook may already have finished; either an anchor or the end of
    // aiming counts as a throw.
    EXPECT_TRUE(traversal->hasAnchor() || !traversal->grapplePrep) << "X throws it";
    EXPECT_EQ(traversal->grappleUseCount, 4);
    traversal->StopGrappling();
    const char* keys[] = {"1", "2", "3", "4"};
    for (const char* k : keys) {
        Tap(k);
        // Puts 270 frames, or 9 s, between the keys, so each ability has time to play out before
        // the next press.
        Steps(30 * 9);
    }
    EXPECT_EQ(skill->ability1UseCount, 2);
    EXPECT_EQ(skill->ability2UseCount, 2);
    EXPECT_EQ(skill->ability3UseCount, 2);
    EXPECT_EQ(skill->ability4UseCount, 2);
}

}  // namespace
