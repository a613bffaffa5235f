/*
 * Tests the player's four abilities: what a press costs, what it does to a target, and how the
 * body, the aim and the head are taken over and given back. Rules shared by the abilities run over
 * a table that holds a pointer to each counter and a function that presses; the effects are then
 * tested one ability at a time. Each test begins with Load, whose argument says whether the
 * tutorial is already done, and then steps frames of 1/30 s. Durations are thus frame counts,
 * chosen to land clearly before or after an ability's time limit.
 */
#include <functional>

#include "TraversalFixture.h"
#include "engine/effects/LineRenderer.h"
#include "game/core/CharacterModelInfo.h"
#include "game/core/ExtraResourceManager.h"
#include "game/player/LaserPosition.h"
#include "game/player/LockOnIndicator.h"
#include "game/player/PlayerMovement.h"
#include "platform/character/ControllerInput.h"
#include "game/player/TargetDetector.h"
#include "platform/character/ShooterWeapon.h"

namespace {

// The count field is a pointer to a member, not a value: skill->*a.count reads or writes that
// ability's counter on whichever skill object the test holds.
struct Ability {
    int number;
    const char* placement;
    int ExtraCharacterSkill::*count;
    std::function<void(ExtraCharacterSkill&)> press;
};

// The laser is pressed with true because it ignores false. The first placement has no number, so
// the names cannot be built from the ability's number.
const Ability kAbilities[] = {
    {1, "video_ability", &ExtraCharacterSkill::ability1UseCount, [](ExtraCharacterSkill& s) { s.ActivateGunheadAbility(); }},
    {2, "video_ability2", &ExtraCharacterSkill::ability2UseCount, [](ExtraCharacterSkill& s) { s.StartLeap(); }},
    {3, "video_ability3", &ExtraCharacterSkill::ability3UseCount, [](ExtraCharacterSkill& s) { s.ProcessLaser(true); }},
    {4, "video_ability4", &ExtraCharacterSkill::ability4UseCount, [](ExtraCharacterSkill& s) { s.StartPowerShot(); }},
};

class AbilityTest : public TraversalFixture {
protected:
    // Lets a running ability finish (the gunhead fires for 8 s).
    void Settle() { Steps(30 * 9); }
};

TEST_F(AbilityTest, BeforeTheTutorialEveryAbilityStartsWithTwoUses) {
    // Two uses apply only before the tutorial. After Load(true) there are three, which is why
    // later tests expect 2 after one press.
    Load(false);
    for (const Ability& a : kAbilities) {
        EXPECT_EQ(skill->*a.count, 2) << a.number;
        EXPECT_EQ(Shows(AbilityButton(a.number)), "2") << a.number;
    }
}

TEST_F(AbilityTest, APressSpendsAUseAndWithNoneLeftAsksForTheVideoThatRefillsToThree) {
    Load(true);
    for (const Ability& a : kAbilities) {
        SCOPED_TRACE(a.number);
        skill->*a.count = 1;
        a.press(*skill);
        EXPECT_EQ(skill->*a.count, 0);
        EXPECT_EQ(Shows(AbilityButton(a.number)), "video");
        EXPECT_TRUE(videos.empty());
        // A running gunhead or laser ignores a second press, so without this wait the next press
        // would not ask for a video. 270 frames are 9 s, longer than the gunhead's 8 s.
        Settle();

        a.press(*skill);
        ASSERT_EQ(videos.size(), 1u);
        EXPECT_EQ(videos[0].placement, a.placement);
        EXPECT_EQ(skill->*a.count, 0) << "asking spends nothing";
        // The argument tells whether the reward was granted. The same callback is run with 0 and
        // then with 1, so the refill can only come from the second call.
        videos[0].onRewarded(0);
        EXPECT_EQ(skill->*a.count, 0) << "a video not granted gives nothing";
        videos[0].onRewarded(1);
        EXPECT_EQ(skill->*a.count, 3) << "a granted video refills to 3";
        EXPECT_EQ(Shows(AbilityButton(a.number)), "3");
        videos.clear();
    }
}

TEST_F(AbilityTest, TheUnlockAllOfferRefillsAllFourToThreeAndLeavesTheHookAlone) {
    Load(true);
    skill->ability1UseCount = 0;
    // Starting above three shows that the offer sets the count and does not add to it: 7 comes
    // down to 3 just as 0 goes up to it.
    skill->ability2UseCount = 7;
    skill->ability4UseCount = 1;
    traversal->grappleUseCount = 1;
    skill->UnlockAllSkill();
    for (const Ability& a : kAbilities) {
        EXPECT_EQ(skill->*a.count, 3) << a.number;
        EXPECT_EQ(Shows(AbilityButton(a.number)), "3") << a.number;
    }
    EXPECT_EQ(traversal->grappleUseCount, 1);
}

TEST_F(AbilityTest, TheGunheadFiresAtTheAimPointForItsTimeAndASecondPressSpendsNothing) {
    Load(true);
    oc::HealthComponent& target = Target(AheadOfCamera(25), "Enemy", {4, 4, 4});
    skill->ActivateGunheadAbility();
    EXPECT_EQ(skill->ability1UseCount, 2);
    EXPECT_TRUE(AbilityButton(1).cover->object().activeSelf()) << "covered for the firing time";
    Steps(30);
    skill->ActivateGunheadAbility();
    EXPECT_EQ(skill->ability1UseCount, 2) << "a press during the period is ignored";
    Steps(30 * 2);
    EXPECT_LT(target.currentHealth, target.maxHealth) << "the head gun hit what the cross-hair is on";
    // In all 30 + 60 + 180 frames, 9 s, have passed since the first press, so the 8 s are over.
    // The ignored press after one second must not have left the gun firing any longer.
    Steps(30 * 6);
    const float after = target.currentHealth;
    EXPECT_FALSE(AbilityButton(1).cover->object().activeSelf());
    Steps(30);
    EXPECT_EQ(target.currentHealth, after) << "it stops after 8 s";
}

TEST_F(AbilityTest, TheLaserBurnsTwentyFivePerFrameThroughDefenceForThreeSeconds) {
    Load(true);
    oc::HealthComponent& target = Target(AheadOfCamera(20), "Enemy", {4, 4, 4});
    skill->ProcessLaser(false);
    EXPECT_EQ(skill->ability3UseCount, 3) << "false is ignored";
    skill->ProcessLaser(true);
    EXPECT_EQ(skill->ability3UseCount, 2);
    // The first frame is left out of the measurement, so the ten that follow are all frames in
    // which the beam burns. Damage goes by frames and not by seconds: ten frames make 250.
    Steps(1);
    const float start = target.currentHealth;
    Steps(10);
    EXPECT_FLOAT_EQ(start - target.currentHealth, 10 * 25.0f) << "defence 10 does not count";
    skill->ProcessLaser(true);
    EXPECT_EQ(skill->ability3UseCount, 2) << "one laser at a time";
    ASSERT_FALSE(skill->laserPositions.empty());
    for (auto& l : skill->laserPositions) EXPECT_TRUE(l->line->enabled());
    // With the 11 frames before, this is 101 frames or 3.37 s, just past the laser's three
    // seconds.
    Steps(30 * 3);
    EXPECT_FALSE(skill->laserRunning());
    const float after = target.currentHealth;
    Steps(5);
    EXPECT_EQ(target.currentHealth, after);
    for (auto& l : skill->laserPositions) EXPECT_FALSE(l->line->enabled()) << "beams hidden at the end";
}

TEST_F(AbilityTest, WithTheLockOnIndicatorShowingTheGunheadAimsFromTheHeadAtIt) {
    Load(true);
    // Behind the player, where the cross-hair cannot be.
    oc::HealthComponent& behind = Target(player->transform().position() - player->transform().forward() * 8.0f +
                                             oc::Vec3(0, 1.6f, 0), "Enemy", {1, 1, 1});
    player->detector->object().SetActive(false);  // it would move the marker to its own pick
    oc::Object* point = engine.world().CreateObject("LockOnPoint");
    // Passing false keeps the new object's zero local position, so the point lands on the target's
    // own origin and not at the world's.
    point->transform().SetParent(&behind.transform(), false);
    LockOnIndicator::Instance()->AttachTo(point->transform());
    ASSERT_TRUE(LockOnIndicator::Instance()->isShowing());
    skill->ActivateGunheadAbility();
    Steps(10);
    EXPECT_LT(behind.currentHealth, behind.maxHealth);
    EXPECT_LT(glm::length(skill->targetPos - behind.transform().position()), 1.0f);
}

TEST_F(AbilityTest, TheLeapCutsToAShortRushNearTheTargetAndStopsAfterItsTimeLimitFarAway) {
    Load(true);
    struct Case {
        float distance;
        double rushSeconds;
    };
    // The rush speed is 75 × 45 / 30 = 112.5 m/s. Five metres would take about 0.04 s, so the
    // short 0.15 s rush covers them; 400 m would take about 3.6 s, so the 1.5 s limit ends the
    // rush first.
    const Case cases[] = {{5, 0.15}, {400, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Steps(30);
        const oc::Vec3 from = player->transform().position();
        skill->virtualTarget = nullptr;  // the leap places its own target
        // The virtual target sits 75 m along the camera: use a locked target instead.
        oc::Object* t = engine.world().CreateObject("LeapTarget");
        t->transform().SetPosition(from + oc::Vec3(0, 0, c.distance));
        player->crosshair->Show(false, false);
        player->crosshair->currentLockTarget = t;
        skill->StartLeap();
        EXPECT_TRUE(controller().health->isImmortal);
        EXPECT_FALSE(controller().enabled());
        const double started = engine.time().time();
        Steps(1);
        const float speed = glm::length(body().velocity());
        EXPECT_NEAR(speed, 75.0f * 45.0f * static_cast<float>(kFrame), 1.0f) << "3375 × the frame time";
        while (!controller().enabled() && engine.time().time() - started < 3) Steps(1);
        // Rush, then the 0.2 s slam.
        EXPECT_NEAR(engine.time().time() - started, c.rushSeconds + 0.2, 2 * kFrame + 1e-6);
        EXPECT_FALSE(controller().health->isImmortal);
        player->crosshair->currentLockTarget = nullptr;
        player->crosshair->Close();
        // Back to the start, so the second distance is measured from the same ground as the first.
        player->PlaceAt(oc::Vec3(0, 0.1f, 0), oc::Quat(1, 0, 0, 0));
    }
}

// The leap owns the body from the rush to the end of the slam: a glide or a hook asked for
// meanwhile is refused (a glide begun in the rush used to outlive the leap's restore, with
// the controller on, its input off and gravity pulling through the glide's sink rate).
TEST_F(AbilityTest, NoGlideOrHookBeginsDuringTheLeapAndTheBodyIsHandedBackWhole) {
    Load(true);
    // The glide at the end of this test begins from the same height and succeeds, so a refusal
    // during the leap is due to the leap itself.
    Hover(40);
    oc::Object* t = engine.world().CreateObject("LeapTarget");
    // Far enough for the rush to run its full 1.5 s. The glide and the hook are asked for after
    // three frames, 0.1 s into it.
    t->transform().SetPosition(player->transform().position() + oc::Vec3(0, 0, 400));
    player->crosshair->Show(false, false);
    player->crosshair->currentLockTarget = t;
    skill->StartLeap();
    ASSERT_EQ(player->movement->mode(), MovementMode::Leaping);
    Steps(3);
    traversal->StartGlide();
    traversal->GrappleInput();
    EXPECT_FALSE(traversal->gliding);
    EXPECT_FALSE(traversal->grapplePrep);
    Steps(60);  // the rush's 1.5 s and the slam
    player->crosshair->currentLockTarget = nullptr;
    // The mode alone would not show a whole hand-over: the controller, its input, gravity, the
    // custom action and immortality are separate switches, and one left over would spoil the
    // movement that follows.
    EXPECT_EQ(player->movement->mode(), MovementMode::OnFoot);
    EXPECT_TRUE(controller().enabled());
    EXPECT_TRUE(player->controllerInput->enabled());
    EXPECT_FALSE(player->controllerInput->lockInput);
    EXPECT_TRUE(body().useGravity());
    EXPECT_FALSE(controller().customAction);
    EXPECT_FALSE(controller().health->isImmortal);

    // A glide begun afterwards sinks at its own rate.
    Hover(40);
    traversal->StartGlide();
    Steps(10);
    EXPECT_TRUE(traversal->gliding);
    // After ten frames the speed is still exactly the sink rate. Gravity acting on top of the
    // glide would have made the fall faster.
    EXPECT_NEAR(body().velocity().y, -traversal->glideFallSpeed, 1e-3f);
}

TEST_F(AbilityTest, ThePowerShotAlwaysDealsItsFullDamage) {
    Load(true);
    oc::HealthComponent& target = Target(AheadOfCamera(20), "Enemy", {4, 4, 4});
    skill->StartPowerShot();
    EXPECT_EQ(skill->ability4UseCount, 2);
    EXPECT_TRUE(controller().lockAnimRotation);
    Steps(60);  // the animation raises the release
    // The laser passes over a defence of 10, but this shot does not, so the loss is 490.
    EXPECT_FLOAT_EQ(target.maxHealth - target.currentHealth, 500.0f - 10.0f) << "500 minus the defence";
    EXPECT_FALSE(controller().lockAnimRotation) << "released at the end of the animation";
}

TEST_F(AbilityTest, AfterABodySwitchTheHeadItsGunAndItsEmittersAreFoundOnTheNewBody) {
    Load(true);
    oc::Transform* oldHead = skill->Head();
    ASSERT_NE(oldHead, nullptr);
    // One laser on the old body fills laserPositions from the old head, so entries kept after the
    // switch would be caught below. The four seconds that follow let it finish, as a running laser
    // would refuse the second press.
    skill->ProcessLaser(true);
    Steps(30 * 4);
    ASSERT_FALSE(skill->laserPositions.empty());

    auto* models = ExtraResourceManager::Instance();
    ASSERT_NE(models, nullptr);
    // Ends up as the last loaded model whose ID differs from the current one. Empty entries are
    // skipped, and null means there is no second body to switch to.
    const CharacterModelInfo* other = nullptr;
    for (const auto& [id, m] : models->characterModels)
        if (m && id != player->currentModel->itemInfo.ID) other = m;
    ASSERT_NE(other, nullptr);
    player->SwitchModel(*other);
    Steps(2);
    oc::Transform* newHead = skill->Head();
    ASSERT_NE(newHead, nullptr);
    EXPECT_NE(newHead, oldHead);
    EXPECT_TRUE(newHead->IsChildOf(player->currentModel->transform()));

    skill->ProcessLaser(true);
    Steps(2);
    ASSERT_FALSE(skill->laserPositions.empty());
    for (auto& l : skill->laserPositions) EXPECT_TRUE(l->transform().IsChildOf(*newHead));
    skill->ActivateGunheadAbility();
    // Being a child of the new head is what counts: a gun kept from the old body would still be
    // set but hang on the wrong model.
    ASSERT_TRUE(skill->gunhead);
    EXPECT_TRUE(skill->gunhead->transform().IsChildOf(*newHead));
}

}  // namespace
