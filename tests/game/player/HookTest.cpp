/*
 * Takes the grappling hook from aiming through the throw and the pull to its end, and counts the
 * uses spent on the way. Some tests go through the grapple and attack inputs and let the throw
 * animation call the next stage; others write the anchor point themselves and call the pull
 * directly, which gives exact distances. Both ways share the anchor, the aiming flag and the body
 * on the traversal component, so a pull has to be stopped before the next one is measured.
 */
#include "TraversalFixture.h"
#include "engine/effects/LineRenderer.h"
#include "game/core/ActivatibleButton.h"
#include "platform/character/ControllerInput.h"

namespace {

class HookTest : public TraversalFixture {
protected:
    // A wall the hook can take, straight ahead through the cross-hair.
    oc::Object& Wall(float metres, const char* tag = "") {
        oc::HealthComponent& t = Target(AheadOfCamera(metres), "Building", {12, 12, 1});
        t.object().SetTag(tag);
        return t.object();
    }
    // Read afresh at every call because the hook moves with the body; an anchor set as an offset
    // from it is exactly that far away.
    oc::Vec3 HookStart() { return player->grapplingHook->transform().position(); }
    // Aims and throws, and lets the throw animation run its events.
    void Throw(int frames = 0) {
        // Aiming has to come first, since the attack input throws the hook only while aiming. With
        // no frames given, the caller sees the state before the animation has run.
        traversal->GrappleInput();
        traversal->AttackInput();
        Steps(frames);
    }
};

TEST_F(HookTest, BeforeTheTutorialTheHookHasTwoUsesEachAnchorSpendsOneAndAGrantedVideoGivesFive) {
    Load(false, "City");  // once in the game's own city
    EXPECT_EQ(traversal->grappleUseCount, 2);
    EXPECT_EQ(Shows(HookButton()), "2");
    Wall(25);
    traversal->GrappleInput();
    EXPECT_TRUE(traversal->grapplePrep) << "aiming";
    EXPECT_EQ(hud().hookBtn->image->color, hud().hookBtn->activeColor);
    EXPECT_TRUE(player->crosshair->object().activeSelf());
    traversal->AttackInput();
    EXPECT_TRUE(traversal->hasAnchor());
    // The use is spent as soon as the attack finds an anchor, before a single frame has run, not
    // when the pull begins.
    EXPECT_EQ(traversal->grappleUseCount, 1);
    EXPECT_EQ(Shows(HookButton()), "1");
    Steps(20);
    EXPECT_FALSE(traversal->grapplePrep) << "the throw animation began the pull";
    EXPECT_TRUE(!traversal->hasAnchor() || !controller().enabled()) << "pulling, or already there";
    traversal->StopGrappling();

    traversal->grappleUseCount = 1;
    Throw();
    EXPECT_EQ(traversal->grappleUseCount, 0);
    traversal->StopGrappling();
    EXPECT_EQ(Shows(HookButton()), "video");
    traversal->GrappleInput();
    EXPECT_FALSE(traversal->grapplePrep) << "no uses: only the video is asked for";
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(videos[0].placement, "video_grapple");
    // A reward of 0 grants nothing. The two rewards of 1 that follow each set the count to 5, so a
    // repeated callback cannot add up to 10.
    videos[0].onRewarded(0);
    EXPECT_EQ(traversal->grappleUseCount, 0);
    videos[0].onRewarded(1);
    videos[0].onRewarded(1);
    EXPECT_EQ(traversal->grappleUseCount, 5) << "set to 5, not 5 more";
    EXPECT_EQ(Shows(HookButton()), "5");
}

TEST_F(HookTest, AThrowAtNothingOrAtABorderSpendsNothingAndEndsWithTheThrow) {
    Load(true);
    struct Case {
        const char* name;
        std::function<void()> setUp;
    };
    // The cases run in this order on one player and camera. The first cuts the view to 0.5 m, so
    // the second has to restore 1000 before its wall, 20 m ahead, can be met at all.
    const Case cases[] = {
        {"empty sky", [this] { camera().farClipPlane = 0.5f; }},
        {"border", [this] { camera().farClipPlane = 1000; Wall(20, "Border"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        const int uses = traversal->grappleUseCount;
        Throw();
        EXPECT_FALSE(traversal->hasAnchor());
        EXPECT_TRUE(traversal->grapplePrep) << "still set until the throw shows the hook";
        Steps(30);
        EXPECT_FALSE(traversal->grapplePrep) << "the throw's ShootHook ended it";
        EXPECT_EQ(traversal->grappleUseCount, uses);
        EXPECT_TRUE(controller().enabled());
    }
}

TEST_F(HookTest, ThePullStartsAtAShareOfTheForceByDistanceAndAnOriginAnchorIsNone) {
    Load(true);
    Hover(40);
    traversal->effectiveDistance = 30;
    traversal->grappleForce = 40;
    struct Case {
        float distance;
        float speed;
    };
    // The share is distance / 30, kept between 0.2 and 1. At 1 m it would be 0.03, so the floor
    // gives 8; 15 m gives 20; 30 m gives the full 40, and 60 m gives no more than that.
    const Case cases[] = {{1, 0.2f * 40}, {15, 0.5f * 40}, {30, 40}, {60, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // No throw runs here, so the test sets the aiming flag and the anchor by hand. The anchor
        // is straight up, which makes a positive y velocity mean towards it.
        traversal->grapplePrep = true;
        traversal->grappleArchonPoint = HookStart() + oc::Vec3(0, c.distance, 0);
        traversal->PullHook();
        EXPECT_FALSE(traversal->grapplePrep);
        EXPECT_FALSE(controller().enabled());
        EXPECT_FALSE(body().useGravity());
        EXPECT_NEAR(glm::length(body().velocity()), c.speed, 1e-3f);
        EXPECT_GT(body().velocity().y, 0) << "towards the anchor";
        // Puts the controller and gravity back, so that the next case sees the pull itself switch
        // them off.
        traversal->StopGrappling();
    }
    // The zero vector doubles as the mark for no anchor, so a pull must leave the controller on.
    traversal->grappleArchonPoint = oc::Vec3(0);
    EXPECT_FALSE(traversal->hasAnchor());
    traversal->PullHook();
    EXPECT_TRUE(controller().enabled()) << "an anchor at the origin is no anchor";
}

TEST_F(HookTest, APullFollowsTheAnchorAndEndsTwoMetresShortOfIt) {
    Load(true);
    Hover(40);
    traversal->minGrappleSpeed = 5;
    traversal->grappleForce = 10;
    const oc::Vec3 anchor = HookStart() + oc::Vec3(0, 25, 0);
    traversal->grappleArchonPoint = anchor;
    traversal->grapplePrep = true;
    traversal->ShootHook();
    EXPECT_TRUE(player->grapplingHook->enabled()) << "the line shows";
    traversal->PullHook();
    Steps(1);
    EXPECT_EQ(player->grapplingHook->GetPosition(1), anchor) << "the line ends at the anchor";
    traversal->GrappleInput();
    EXPECT_TRUE(traversal->hasAnchor()) << "the grapple button cannot end a pull";
    float last = glm::length(anchor - HookStart());
    int frames = 0;
    // At the 5 m/s floor the 23 m to the release point take 4.6 s, or 230 frames of 0.02 s; 600
    // leaves ample room and still ends a pull that never arrives.
    while (traversal->hasAnchor() && frames++ < 600) {
        Steps(1, 0.02);  // one physics step a frame
        // Asked again because the step just run may have ended the pull, and the speed floor holds
        // only while it lasts.
        if (traversal->hasAnchor()) {
            EXPECT_GE(glm::length(body().velocity()), 5 - 1e-3f) << "never below the floor";
        }
    }
    last = glm::length(anchor - HookStart());
    EXPECT_FALSE(traversal->hasAnchor());
    // Let go at 2 m; the last step carried it 0.1 m on.
    EXPECT_LE(last, 2.0f);
    EXPECT_GT(last, 1.8f);
    EXPECT_TRUE(controller().enabled());
    EXPECT_TRUE(body().useGravity());
    EXPECT_FALSE(player->grapplingHook->enabled());
}

TEST_F(HookTest, ATouchEndsThePullOnlyOnceHalfASecondHasPassed) {
    Load(true);
    Hover(40);
    traversal->minGrappleSpeed = 5;
    traversal->grappleForce = 6;
    // With the anchor 30 m away the share is capped at 1, so the pull starts at the full 6 m/s and
    // closes the 1 m gap in about 0.17 s, well before the first check.
    traversal->effectiveDistance = 1;
    // A ceiling 1 m above the head, the anchor far above it.
    Target(player->transform().position() + oc::Vec3(0, 3.5f, 0), "Default", {6, 0.5f, 6});
    traversal->grappleArchonPoint = HookStart() + oc::Vec3(0, 30, 0);
    traversal->grapplePrep = true;
    traversal->PullHook();
    Steps(9);  // 0.3 s: touching the ceiling already
    EXPECT_TRUE(traversal->hasAnchor());
    // Now 0.6 s have passed, so the contact that was ignored at 0.3 s ends the pull.
    Steps(9);
    EXPECT_FALSE(traversal->hasAnchor());
}

TEST_F(HookTest, TheJumpButtonEndsAimingAndAPullWithTheBodyStopped) {
    Load(true);
    Wall(25);
    traversal->GrappleInput();
    traversal->JumpInput();
    EXPECT_FALSE(traversal->grapplePrep);
    EXPECT_EQ(hud().hookBtn->image->color, hud().hookBtn->baseColor);

    // The second half presses the same button during a pull. The anchor is 20 m off and only two
    // frames run, so the pull cannot have ended by arriving.
    Hover(40);
    traversal->grappleArchonPoint = HookStart() + oc::Vec3(0, 20, 0);
    traversal->PullHook();
    Steps(2);
    traversal->JumpInput();
    EXPECT_FALSE(traversal->hasAnchor());
    EXPECT_EQ(body().velocity(), oc::Vec3(0));
    EXPECT_TRUE(player->controllerInput->enabled());
}

}  // namespace
