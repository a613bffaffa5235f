/*
 * Drives an EventPointBase with a physics body and checks when it calls Active. The fixture builds
 * a trigger box, a progress image and a walker; Enter and Leave only teleport the walker, so the
 * point notices nothing until the following steps run. Most tests then step for a chosen time and
 * compare the trigger count with timeToActive, which the fixture sets to 2 seconds.
 */
#include <gtest/gtest.h>

#include "game/world_events/WorldEventFixture.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/core/EventPointBase.h"

namespace {

// Stands in for a real event point: the base class decides when to call Active, and the override
// only counts the calls.
class CountingPoint : public EventPointBase {
    OC_COMPONENT(CountingPoint)
public:
    int triggers = 0;
    static void DeclareFields(oc::Fields<CountingPoint>& f) { f.AddBase<EventPointBase>(); }
    void Active() override { ++triggers; }
};

}  // namespace

// The unnamed namespace is closed before this line and reopened after it, so that the registration
// stands at global scope.
OC_REGISTER_COMPONENT(CountingPoint)

namespace {

// A 4 m trigger box at the origin and a kinematic "walker" body that steps in and out of it.
class EventPointTest : public WorldEventTest {
protected:
    void SetUp() override {
        // Has to come first, since Create and engine_ are used right after it.
        WorldEventTest::SetUp();
        oc::Object* o = Create("Point");
        auto* box = o->AddComponent<oc::BoxCollider>();
        box->size = {4, 4, 4};
        box->isTrigger = true;
        point = o->AddComponent<CountingPoint>();
        point->timeToActive = 2;
        point->popUpAudio = engine_.assets().Find<oc::AudioClip>("PickUp");
        oc::Object* ring = Create("Ring");
        point->progressDisplay = ring->AddComponent<oc::Image>();

        walker = Create("Walker", kOutside);
        walker->AddComponent<oc::SphereCollider>()->radius = 0.4f;
        auto* body = walker->AddComponent<oc::Rigidbody>();
        // Kinematic and without gravity, the walker moves only when Enter or Leave places it, so
        // the time spent inside is exact.
        body->isKinematic() = true;
        body->useGravity() = false;
        Step();
    }
    void Enter() { walker->transform().SetPosition({0, 0, 0}); }
    void Leave() { walker->transform().SetPosition(kOutside); }

    static constexpr oc::Vec3 kOutside{20, 0, 0};
    CountingPoint* point = nullptr;
    oc::Object* walker = nullptr;
};

TEST_F(EventPointTest, AOneShotPointTriggersAfterItsTimeAndLeavingEarlyStartsAgainFromZero) {
    const std::size_t plays = oc::AudioSystem::Instance().playCount("PickUp");
    Enter();
    StepSeconds(1);
    EXPECT_TRUE(point->activating);
    EXPECT_EQ(oc::AudioSystem::Instance().playCount("PickUp"), plays + 1) << "the pop-up sound on entering";
    EXPECT_NEAR(point->progressDisplay->fillAmount(), 0.5f, 0.05f);
    Leave();
    StepSeconds(0.5);
    EXPECT_FALSE(point->activating);
    EXPECT_NEAR(point->currentTime, 0.5f, 0.05f) << "the ring drains at the speed it filled";
    EXPECT_FALSE(ReadSave().empty()) << "every exit saves the profile";

    Enter();
    // Had the 0.5 s left on the ring counted, 0.5 + 1.9 = 2.4 s would already have passed the 2 s
    // limit.
    StepSeconds(1.9);
    EXPECT_EQ(point->triggers, 0) << "the count starts again from 0";
    StepSeconds(0.2);
    EXPECT_EQ(point->triggers, 1);
    EXPECT_FALSE(point->canActivate);
    EXPECT_EQ(point->progressDisplay->fillAmount(), 0);
}

TEST_F(EventPointTest, AfterATriggerThePointWaitsUntilThePlayerLeftAndTheReactiveDelayPassed) {
    Enter();
    StepSeconds(5);
    EXPECT_EQ(point->triggers, 1) << "once, however long the player stays";
    Leave();
    StepSeconds(0.2);
    Enter();
    StepSeconds(0.2);
    EXPECT_FALSE(point->canActivate) << "back within the reactive delay: still spent";
    // Re-armed 0.5 s after leaving, it needs the full 2 s from then on.
    StepSeconds(1.9);
    // Counted from Leave, the point re-arms at 0.5 s and is due at 2.5 s. The steps so far add up
    // to 0.2 + 0.2 + 1.9 = 2.3 s, and the next 0.3 s passes the mark.
    EXPECT_EQ(point->triggers, 1);
    StepSeconds(0.3);
    EXPECT_EQ(point->triggers, 2);
}

TEST_F(EventPointTest, AContinuousPointTriggersTenTimesASecondWhileThePlayerStays) {
    point->isContinuous = true;
    Enter();
    StepSeconds(2);
    // The cool-down runs down by frames and the trigger comes at physics steps: about ten.
    EXPECT_GE(point->triggers, 16);
    // Ten a second for 2 s is nominally 20. timeToActive is still 2 here, so the lower bound also
    // shows that a continuous point does not wait it out first.
    EXPECT_LE(point->triggers, 21);
    Leave();
    StepSeconds(1);
    const int after = point->triggers;
    StepSeconds(1);
    EXPECT_EQ(point->triggers, after) << "nothing once the player is out";
}

TEST_F(EventPointTest, APointThatNeedsNoWaitTriggersOnlyWithSomeoneInside) {
    // With no time to wait, an empty point could fire on its first frame; the second spent outside
    // rules that out.
    point->timeToActive = 0;
    StepSeconds(1);
    EXPECT_EQ(point->triggers, 0);
    Enter();
    StepSeconds(0.1);
    EXPECT_EQ(point->triggers, 1);
}

}  // namespace
