#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/CustomRagdoll.h"
#include "platform/character/CharacterController.h"
#include "platform/character/DamageRecord.h"
#include "platform/character/HealthComponent.h"

namespace {

// A character floating at the origin (no gravity, so nothing moves unless the test moves
// it) with a body, a hip bone carrying a box and a rigid body, and a head collider on it.
struct RagdollTest : ::testing::Test {
    // Also the resolution of the measured times: the tolerance of 0.05 s used below is two and a
    // half steps.
    static constexpr double kStep = 0.02;  // one physics step per frame
    oc::Engine engine;
    oc::World& w = engine.world();
    oc::Object* ch = nullptr;
    oc::Object* hips = nullptr;
    oc::Object* bodyBone = nullptr;
    oc::HealthComponent* health = nullptr;
    oc::CharacterController* controller = nullptr;
    oc::Animator* animator = nullptr;
    CustomRagdoll* ragdoll = nullptr;
    oc::BoxCollider* hipBox = nullptr;
    oc::SphereCollider* head = nullptr;
    oc::SphereCollider* loose = nullptr;

    void SetUp() override {
        ch = w.CreateObject("Runner");
        ch->SetActive(false);
        ch->AddComponent<oc::Rigidbody>()->useGravity() = false;
        health = ch->AddComponent<oc::HealthComponent>();
        controller = ch->AddComponent<oc::CharacterController>();
        animator = ch->AddComponent<oc::Animator>();
        bodyBone = w.CreateObject("Body", &ch->transform());
        hips = w.CreateObject("Hips", &bodyBone->transform());
        hips->transform().SetLocalPosition({0, 0.95f, 0});
        hipBox = hips->AddComponent<oc::BoxCollider>();
        hips->AddComponent<oc::Rigidbody>()->useGravity() = false;
        oc::Object* headObj = w.CreateObject("Head", &hips->transform());
        headObj->transform().SetLocalPosition({0, 0.55f, 0});
        head = headObj->AddComponent<oc::SphereCollider>();
        ragdoll = ch->AddComponent<CustomRagdoll>();
        ragdoll->root = hips;
        // A collider straight on the body has only the character's rigid body: not a part.
        oc::Object* belt = w.CreateObject("Belt", &bodyBone->transform());
        belt->transform().SetLocalPosition({0, -3, 0});
        loose = belt->AddComponent<oc::SphereCollider>();
        ragdoll->parts = {hipBox, head, loose};
        ch->SetActive(true);
        Step(1);
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    // Seconds of game time until the character is up again (capped).
    double SecondsUntilUp(double cap = 10) {
        double t = 0;
        while (controller->isRagdolled() && t < cap) {
            Step(1);
            t += kStep;
        }
        return t;
    }
    oc::Rigidbody* hipBody() { return hips->GetComponent<oc::Rigidbody>(); }
    void ExpectStanding() {
        EXPECT_FALSE(controller->isRagdolled());
        EXPECT_FALSE(hipBox->enabled());
        EXPECT_FALSE(head->enabled());
        EXPECT_TRUE(hipBody()->isKinematic());
        EXPECT_TRUE(animator->enabled());
        EXPECT_EQ(hips->transform().parent(), &bodyBone->transform()) << "the bones are back in the body";
        EXPECT_NEAR(glm::distance(hips->transform().localPosition(), oc::Vec3(0, 0.95f, 0)), 0, 1e-4f);
    }
    static oc::DamageRecord Blow(float senseless, int amount = 10) {
        oc::DamageRecord d;
        d.damageValue = amount;
        d.activeRagdoll = true;
        d.senselessTime = senseless;
        return d;
    }
};

TEST_F(RagdollTest, AtRestThePartsAreOffAndTheHolderIsNamedAfterTheCharacter) {
    ASSERT_EQ(ragdoll->validParts.size(), 2u) << "the head moves with the hip's body; the belt is no part";
    EXPECT_TRUE(loose->enabled());
    EXPECT_FALSE(ch->GetComponent<oc::Rigidbody>()->isKinematic()) << "the character's own body is left alone";
    ExpectStanding();
    ASSERT_TRUE(ragdoll->ragdollHolder);
    EXPECT_EQ(ragdoll->ragdollHolder->name(), "Runner_RagdollHolder");
    EXPECT_EQ(ragdoll->ragdollHolder->transform().parent(), nullptr);
    EXPECT_EQ(ch->transform().parent(), nullptr) << "measuring the rest offset leaves the character in place";
    EXPECT_NEAR(glm::distance(ragdoll->posDif, oc::Vec3(0, -0.95f, 0)), 0, 1e-4f);

    oc::Ref<oc::Object> holder = ragdoll->ragdollHolder;
    w.Destroy(ch);
    Step(2);
    EXPECT_FALSE(holder) << "the holder goes with the character";
}

TEST_F(RagdollTest, AHardHitKnocksDownForItsSenselessTimeThenTheCharacterGetsUp) {
    struct Case {
        float senseless;
        double upAfter;  // seconds from the blow
    };
    for (const Case c : {Case{0, 1.2}, Case{3, 4.2}}) {
        SCOPED_TRACE(c.senseless);
        controller->TakeDamage(Blow(c.senseless));
        EXPECT_TRUE(controller->isRagdolled());
        EXPECT_TRUE(hipBox->enabled());
        EXPECT_TRUE(head->enabled());
        EXPECT_FALSE(hipBody()->isKinematic());
        EXPECT_FALSE(animator->enabled());
        EXPECT_EQ(ragdoll->keepRagdolled, c.senseless > 0);
        const double up = SecondsUntilUp();
        EXPECT_NEAR(up, c.upAfter, 0.05);
        ExpectStanding();
    }
}

TEST_F(RagdollTest, ASecondBlowWhileDownIsIgnored) {
    controller->TakeDamage(Blow(3));
    Step(25);  // half a second
    controller->TakeDamage(Blow(6));
    // Half a second has already passed, so 3.7 s remain. Had the second blow restarted the period,
    // 6 + 1.2 = 7.2 s would remain.
    EXPECT_NEAR(SecondsUntilUp(), 3 + 1.2 - 0.5, 0.05) << "the first stay still ends the period";
}

// A blow that comes after the stand-up was scheduled but before it ran starts a new period;
// the earlier stand-up must not run in the middle of it (it used to get the body up, and the
// second stand-up then tried to put the character under its own bones and lost it).
TEST_F(RagdollTest, ASecondBlowWithinTheStandUpWaitStartsAFreshPeriod) {
    ch->transform().SetPosition({3, 0, 2});
    controller->TakeDamage(Blow(0));
    Step(25);  // the stand-up is scheduled for 1.2 s after the first step
    controller->TakeDamage(Blow(0));
    EXPECT_NEAR(SecondsUntilUp(), 1.2, 0.05) << "up 1.2 s after the second blow's own step";
    ExpectStanding();
    const oc::Vec3 at = ch->transform().position();
    EXPECT_GT(glm::length(oc::Vec2(at.x, at.z)), 1) << "where the body lay, not at the bones' rest offset from the origin";
    EXPECT_NEAR(at.y, 0, 1e-3f);
    Step(100);  // past the first period's stand-up
    ExpectStanding();
    EXPECT_FALSE(engine.log().Contains("cannot become a child"));
}

// The character moved while its body lies apart (a respawn): the body goes along.
TEST_F(RagdollTest, MovingTheCharacterTakesTheLyingBodyAlong) {
    controller->TakeDamage(Blow(1));
    Step(1);
    ASSERT_EQ(hips->transform().parent(), &ragdoll->ragdollHolder->transform());
    const oc::Vec3 from = ch->transform().position();
    const oc::Quat fromRot = ch->transform().rotation();
    ch->transform().SetPositionAndRotation({40, 0, -10}, oc::EulerToQuat({0, 90, 0}));
    ragdoll->FollowCharacter(from, fromRot);
    SecondsUntilUp();
    ExpectStanding();
    EXPECT_NEAR(glm::distance(ch->transform().position(), oc::Vec3(40, 0, -10)), 0, 1e-3f);
}

TEST_F(RagdollTest, ADeadCharacterStaysDownAndGetsUpWhereItsBodyLiesOnceRevived) {
    controller->TakeDamage(Blow(0, 1000));
    ASSERT_TRUE(controller->isDead());
    EXPECT_TRUE(controller->isRagdolled());
    // Far longer than the 1.2 s after which a living character would be up from such a blow.
    Step(250);  // five seconds
    EXPECT_TRUE(controller->isRagdolled()) << "the dead stay down";
    EXPECT_EQ(hips->transform().parent(), &bodyBone->transform());

    health->ChangeHealth(100);
    // The hips stay under the body bone during death and move to the holder in the first frame
    // after the revival. The test must wait for that before it places the body.
    Step(1);
    ASSERT_EQ(hips->transform().parent(), &ragdoll->ragdollHolder->transform()) << "the body lies on its own";
    // The body came to lie elsewhere, tipped over.
    hips->transform().SetPositionAndRotation({4, 0.3f, 3}, oc::EulerToQuat({30, 90, 0}));
    const oc::Vec3 f = hips->transform().forward();
    // The pitch gives the hips' forward direction a vertical part; dropping it and normalising
    // again leaves the heading.
    const oc::Vec3 facing = glm::normalize(oc::Vec3(f.x, 0, f.z));
    // Taken now, because the hips return to the character when it rises. Pitched by 30 degrees,
    // the 0.95 offset reaches about 0.95 * 0.5 = 0.475 sideways, so the feet are not right below
    // the hips.
    const oc::Vec3 feet = hips->transform().TransformPoint(ragdoll->posDif);  // where the legs point
    EXPECT_NEAR(SecondsUntilUp(), 1.2, 0.05);
    ExpectStanding();
    const oc::Vec3 at = ch->transform().position();
    EXPECT_NEAR(at.x, feet.x, 1e-3f);
    EXPECT_NEAR(at.z, feet.z, 1e-3f);
    // The hips lie 5 units out and the feet at most 0.475 nearer, so a distance above 4 rules out
    // that the character rose at its old place.
    EXPECT_GT(glm::distance(oc::Vec3(at.x, 0, at.z), oc::Vec3(0)), 4) << "moved to where the body lies";
    EXPECT_NEAR(at.y, 0, 1e-3f) << "on its feet, not sunk to where the hips lay";
    EXPECT_NEAR(glm::dot(ch->transform().up(), oc::kUp), 1, 1e-4f) << "upright";
    EXPECT_NEAR(glm::distance(ch->transform().forward(), facing), 0, 1e-3f) << "facing as it lay";
}

// Bones pushed through a wall (the map's border) do not take the character through it: it
// gets up where it went down.
TEST_F(RagdollTest, TheCharacterDoesNotFollowItsBodyThroughAWall) {
    oc::Object* wall = w.CreateObject("Wall");
    wall->SetLayer(10);  // scenery: the character's own layer is left out of the check
    wall->transform().SetPosition({2, 1, 0});
    wall->AddComponent<oc::BoxCollider>()->size = {0.5f, 4, 4};
    controller->TakeDamage(Blow(0));
    Step(1);
    ASSERT_EQ(hips->transform().parent(), &ragdoll->ragdollHolder->transform());
    hips->transform().SetPosition({4, 0.3f, 0});  // beyond the wall
    SecondsUntilUp();
    ExpectStanding();
    EXPECT_NEAR(glm::distance(ch->transform().position(), oc::Vec3(0)), 0, 1e-3f);

    w.Destroy(wall);
    Step(1);
    controller->TakeDamage(Blow(0));
    Step(1);
    hips->transform().SetPosition({4, 0.3f, 0});
    SecondsUntilUp();
    EXPECT_NEAR(ch->transform().position().x, 4, 1e-3f) << "with the way clear, where the body lies";
}

}  // namespace
