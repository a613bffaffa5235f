/*
 * Checks that a heal point trades money for health while the player stands in it, and that its
 * effect, sound and saving follow along. SetUp gives the player a collider and a kinematic body,
 * which Enter and Leave move in and out of the point by setting the position. Healing comes in
 * repeated triggers as frames pass, so each test enters, steps for a while and then reads the
 * profile and the player's health.
 */
#include <gtest/gtest.h>

#include "WorldEventFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/ExtraDataManager.h"
#include "game/world_events/HealPoint.h"

namespace {

// The heal point template at the origin and the stage's player as a kinematic body on the
// Player layer (the only layer event points meet).
class HealPointTest : public WorldEventTest {
protected:
    void SetUp() override {
        WorldEventTest::SetUp();
        oc::Object* o = engine_.assets().Instantiate("Prefab/Points/PfHealPoint");
        ASSERT_NE(o, nullptr);
        o->transform().SetPosition({0, 0, 0});
        point = o->GetComponent<HealPoint>();
        ASSERT_NE(point, nullptr);
        // The cases below are worked out from these two numbers, so they are set here and not
        // taken from the prefab.
        point->cost = 10;
        point->healAmount = 5;
        oc::Object& body = player->object();
        body.SetLayer(engine_.layers().NameToLayer("Player"));
        body.AddComponent<oc::SphereCollider>()->radius = 0.4f;
        auto* rb = body.AddComponent<oc::Rigidbody>();
        // Kinematic, so the body moves only where Enter and Leave put it and is not pushed or
        // dropped by physics.
        rb->isKinematic() = true;
        rb->useGravity() = false;
        // The fixture's player starts at the origin, right where the point is; moving it away
        // before the first step keeps healing from starting early.
        Leave();
        Step();
    }
    void Enter() { player->transform().SetPosition({0, 0.5f, 0}); }
    void Leave() { player->transform().SetPosition({20, 0.5f, 0}); }

    HealPoint* point = nullptr;
};

TEST_F(HealPointTest, EachTriggerCostsAndHealsUntilHealthIsFullOrMoneyRunsShort) {
    struct Case {
        const char* name;
        int money;
        float health;
        int wantMoney;      // -1: checked by ratio only
        float wantHealth;   // -1: checked by ratio only
    };
    // From 85 health three triggers reach 100 and cost 30. With 25 money two triggers are paid,
    // which leaves 5, less than the cost of a third, and 20 + 10 = 30 health.
    const Case cases[] = {
        {"a second of healing", 1000, 20, -1, -1},
        {"stops at full health", 1000, 85, 1000 - 30, 100},
        {"stops when money runs short", 25, 20, 5, 30},
        {"nothing without money", 9, 20, 9, 20},
        {"nothing at full health", 1000, 100, 1000, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profile().SetMoney(c.money);
        player->health = c.health;
        Enter();
        StepSeconds(1);
        const int spent = c.money - Profile().Money();
        const float healed = player->health - c.health;
        // Holds in every row, also when no trigger fires and both sides are zero.
        EXPECT_EQ(static_cast<float>(spent), healed * 2) << "10 money for every 5 health";
        if (c.wantMoney < 0) {
            EXPECT_LE(spent, 100) << "at most ten triggers in a second";
            EXPECT_GE(spent, 80);
        } else {
            EXPECT_EQ(Profile().Money(), c.wantMoney);
            EXPECT_FLOAT_EQ(player->health, c.wantHealth);
        }
        Leave();
        // Gives the point time to notice that the player left, so the next case starts with a
        // fresh entry.
        StepSeconds(0.7);
    }
}

TEST_F(HealPointTest, TheEffectAndSoundRunWhileHealingAndStopWhenItCannotOrThePlayerLeaves) {
    oc::Object* effect = point->healEffect.get();
    ASSERT_NE(effect, nullptr);
    auto* sound = point->GetComponent<oc::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(point->audioSource.get(), sound);
    Profile().SetMoney(1000);
    player->health = 50;
    Enter();
    StepSeconds(0.3);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(sound->isPlaying());

    // The player stays inside, so what stops the healing here is full health and not leaving.
    player->health = player->maxHealth;  // full: the next trigger stops both
    StepSeconds(0.2);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(sound->isPlaying());

    // Losing health while still inside must start the healing again without a new entry.
    player->health = 50;
    StepSeconds(0.2);
    EXPECT_TRUE(sound->isPlaying());
    Leave();
    StepSeconds(0.1);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_FALSE(ReadSave().empty()) << "leaving saves the profile";
}

TEST_F(HealPointTest, TheSoundFollowsTheSfxSetting) {
    Profile().UpdatePrefValue("SFX", 0);
    // Read with no step in between: the setting reaches the source as soon as it is changed.
    EXPECT_TRUE(point->audioSource->mute);
    Profile().UpdatePrefValue("SFX", 1);
    EXPECT_FALSE(point->audioSource->mute);
}

}  // namespace
