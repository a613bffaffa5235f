/*
 * Runs the tornado, lightning storm and meteor shower events, and the meteor's impact effect,
 * against small scenes of floating bodies, plain scenery and receivers that count blows. Event
 * loads a prefab and hides it; a test then fixes the speed, duration or intervals it depends on,
 * calls Activate with a point and steps the world. The tornado and the storm place themselves on
 * the line from the player through that point, beyond it, so the player's position has to be set
 * before Activate. With speed set to zero they stay put and distances can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "WorldEventFixture.h"
#include "engine/assets/Assets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/ParticleElement.h"
#include "game/world_events/ImpactDamage.h"
#include "game/world_events/LightningStrikeEvent.h"
#include "game/world_events/MeteorEvent.h"
#include "game/world_events/TornadoEvent.h"

namespace {

class DisasterTest : public WorldEventTest {
protected:
    // Uses EXPECT and a null return because ASSERT only works in functions returning void. Callers
    // must check the pointer, which is also null when the prefab lacks a T.
    template <class T>
    T* Event(const char* address) {
        oc::Object* o = engine_.assets().Instantiate(address);
        EXPECT_NE(o, nullptr) << address;
        if (!o) return nullptr;
        o->SetActive(false);  // events wait hidden in the scene
        return o->GetComponent<T>();
    }
    // A solid block of scenery (no damage receiver) on a layer.
    oc::Object* Scenery(const oc::Vec3& at, const char* layer) {
        oc::Object* o = Create("Scenery", at);
        o->SetLayer(engine_.layers().NameToLayer(layer));
        o->AddComponent<oc::BoxCollider>()->size = {1, 1, 1};
        return o;
    }
    // Without gravity the body stays where it is put, and its velocity shows only what the event
    // gave it.
    oc::Rigidbody* FloatingBody(const oc::Vec3& at) {
        oc::Object* o = Create("Crate", at);
        o->AddComponent<oc::SphereCollider>()->radius = 0.5f;
        auto* b = o->AddComponent<oc::Rigidbody>();
        b->useGravity() = false;
        return b;
    }
};

TEST_F(DisasterTest, ATornadoEntersBeyondThePointAndSweepsTowardThePlayerForItsDuration) {
    auto* tornado = Event<TornadoEvent>("Prefab/WorldEvents/PfTornadoEvent");
    ASSERT_NE(tornado, nullptr);
    tornado->duration = 10;
    tornado->speed = 8;
    // The player is at the origin and the point at x = 60, so the tornado starts 70 m further out
    // at x = 130. At 8 m/s it covers 40 m in 5 s and should then be at x = 90.
    tornado->Activate({60, 0, 0});
    EXPECT_TRUE(tornado->object().activeSelf());
    const oc::Vec3 start = tornado->transform().position();
    EXPECT_NEAR(glm::distance(start, oc::Vec3(130, 0, 0)), 0, 1e-3f);
    StepSeconds(5);
    const oc::Vec3 mid = tornado->transform().position();
    EXPECT_NEAR(mid.x, 130 - 40, 0.5f) << "straight toward the player at its speed";
    EXPECT_NEAR(mid.z, 0, 1e-3f);
    // Brings the total to 10.1 s, just past the duration of 10.
    StepSeconds(5.1);
    EXPECT_FALSE(tornado->object().activeSelf()) << "gone when its time is up";

    // Picked again while running: it starts over from the new point.
    tornado->Activate({0, 0, -60});
    StepSeconds(6);
    // The run before this was 6 s old. Had its end time been kept, the tornado would stop 4 s from
    // now, well within the 9 s stepped below.
    tornado->Activate({0, 0, 60});
    EXPECT_NEAR(glm::distance(tornado->transform().position(), oc::Vec3(0, 0, 130)), 0, 1e-3f);
    StepSeconds(9);
    EXPECT_TRUE(tornado->object().activeSelf()) << "with a new end time";
}

TEST_F(DisasterTest, ATornadoThrowsBodiesUpByTheInverseOfTheirDistance) {
    auto* tornado = Event<TornadoEvent>("Prefab/WorldEvents/PfTornadoEvent");
    ASSERT_NE(tornado, nullptr);
    tornado->speed = 0;
    // The farthest body is 50 m from the centre, so all four lie inside the trigger.
    tornado->GetComponent<oc::CapsuleCollider>()->radius = 60;  // a large trigger
    player->transform().SetPosition({0, 0, 200});
    // The tornado will stand at (0, 0, -70), 70 m beyond the point at the origin.
    oc::Rigidbody* near = FloatingBody({10, 0, -70});
    oc::Rigidbody* far = FloatingBody({0, 0, -120});
    // Closer than 10 m: thrown as from 10 m, not without bound.
    oc::Rigidbody* centre = FloatingBody({0, 0, -71});
    // A body with a trigger besides its collider (a car's entry trigger) is thrown once.
    oc::Rigidbody* car = FloatingBody({0, 0, -95});
    oc::Object* entry = Create("EntryTrigger", {0, 0, -95});
    // The child has no Rigidbody of its own, so its trigger belongs to the car's body and gives
    // that body a second collider to enter with.
    entry->transform().SetParent(&car->transform());
    entry->AddComponent<oc::SphereCollider>()->isTrigger = true;
    Step();
    tornado->Activate({0, 0, 0});
    Step(2);
    // The upward speeds follow 1000 / distance: 10 m gives 100, 50 m gives 20 and 25 m gives 40.
    // The body 1 m from the centre would get 1000, but its distance is raised to 10 m and it gets
    // 100.
    EXPECT_NEAR(near->velocity().y, 100, 0.5f);
    EXPECT_NEAR(far->velocity().y, 20, 0.5f);
    EXPECT_NEAR(centre->velocity().y, 100, 0.5f);
    EXPECT_NEAR(car->velocity().y, 40, 0.5f);
}

// A car is one body with many colliders (hull, bumpers, wheels, the door's trigger): it is
// thrown once, not once per collider (five throws flung cars with their drivers over the
// city's border).
TEST_F(DisasterTest, ATornadoThrowsACarOnceHoweverManyOfItsCollidersEnter) {
    auto* tornado = Event<TornadoEvent>("Prefab/WorldEvents/PfTornadoEvent");
    ASSERT_NE(tornado, nullptr);
    tornado->speed = 0;
    player->transform().SetPosition({0, 0, 200});
    oc::Object* car = engine_.assets().Instantiate("Vehicles/PfCar01");
    ASSERT_NE(car, nullptr);
    // The tornado will stand at (0, 0, -70), which puts the car 20 m from its centre.
    car->transform().SetPosition({20, 0.5f, -70});
    auto* body = car->GetComponent<oc::Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->useGravity() = false;
    Step();
    tornado->Activate({0, 0, 0});
    Step(2);
    // One throw gives about lift / 20, which lies between these bounds. Two would give about lift
    // / 10, already above the upper one, and the gap leaves room for the car's size.
    EXPECT_GT(body->velocity().y, tornado->lift / 25) << "thrown";
    EXPECT_LT(body->velocity().y, tornado->lift / 15) << "once, as a body about 20 m from the centre";
}

TEST_F(DisasterTest, AStormAlwaysStrikesTheOneDamageableTargetAmongScenery) {
    auto* storm = Event<LightningStrikeEvent>("Prefab/WorldEvents/PfLightningStorm");
    ASSERT_NE(storm, nullptr);
    storm->speed = 0;
    player->transform().SetPosition({0, 0, 100});
    // The player is at z = 100 and the point at z = 30, so the storm stands 30 m beyond it, at z =
    // 0.
    storm->Activate({0, 0, 30});  // the storm stands at the origin
    CountingReceiver* target = Receiver({5, 0, 3});
    // Five blocks at x = -10, -6, -2, 2 and 6, all near the storm. They can be found by its search
    // but cannot take damage, so they must not be chosen.
    for (int i = 0; i < 5; ++i) Scenery({-10.0f + 4 * i, 0, -6}, "Vehicle");
    Step();
    // Repeated so that a random pick among the six objects could not pass by luck.
    for (int i = 0; i < 20; ++i) {
        const oc::Vec3 at = storm->Strike();
        ASSERT_NEAR(glm::distance(at, target->transform().position()), 0, 1e-4f) << "strike " << i;
    }
}

TEST_F(DisasterTest, AStormWithNoTargetInReachStillStrikesASpotUnderIt) {
    auto* storm = Event<LightningStrikeEvent>("Prefab/WorldEvents/PfLightningStorm");
    ASSERT_NE(storm, nullptr);
    storm->speed = 0;
    player->transform().SetPosition({0, 0, 100});
    storm->Activate({0, 0, 30});
    // More scenery than the search holds: only the first 30 are looked at.
    for (int i = 0; i < 40; ++i) Scenery({-20.0f + static_cast<float>(i), 0, 5}, "Vehicle");
    Receiver({0, 0, 60});  // out of the box
    Step();
    for (int i = 0; i < 10; ++i) {
        const oc::Vec3 at = storm->Strike();
        // With no receiver to aim at, the strike must still land within the storm's own box, and
        // not at the receiver 60 m away.
        EXPECT_LE(Horizontal(at, oc::Vec3(0)), storm->halfExtend.x + 1e-3f);
        EXPECT_NEAR(at.y, 0, 1e-4f) << "at the storm's height";
    }
}

TEST_F(DisasterTest, TheFirstBoltFallsInTheFirstFrameAndHurtsItsTargetUntilTheStormEnds) {
    auto* storm = Event<LightningStrikeEvent>("Prefab/WorldEvents/PfLightningStorm");
    ASSERT_NE(storm, nullptr);
    storm->speed = 0;
    storm->duration = 6;
    // Equal lower and upper limits take the chance out of the interval, so the strikes can be
    // counted.
    storm->strikeInterval = {2, 2};
    player->transform().SetPosition({0, 0, 100});
    CountingReceiver* target = Receiver({2, 0, 2});
    // The target has to be in the world before Activate, because the first strike comes in the
    // first frame.
    Step();
    storm->Activate({0, 0, 30});
    EXPECT_NEAR(glm::distance(storm->transform().position(), oc::Vec3(0)), 0, 1e-3f);
    EXPECT_NEAR(glm::dot(storm->transform().forward(), oc::Vec3(0, 0, 1)), 1, 1e-4f) << "facing the player's way";
    Step(2);  // the strike, then the bolt's blow a frame later
    ASSERT_EQ(target->blows.size(), 1u);
    EXPECT_GT(target->blows[0].damageValue, 0);
    StepSeconds(7);
    EXPECT_FALSE(storm->object().activeSelf());
    // The storm lasts 6 s, so the strike that would be due at 6 s no longer happens.
    EXPECT_EQ(target->blows.size(), 3u) << "strikes at 0, 2 and 4 s";
    // Long enough for two more strikes if the storm went on after hiding itself.
    StepSeconds(4);
    EXPECT_EQ(target->blows.size(), 3u);
}

TEST_F(DisasterTest, MeteorsFallAroundThePlayerOnWhatIsBelowAfterOneDropInterval) {
    auto* shower = Event<MeteorEvent>("Prefab/WorldEvents/PfMeteorShower");
    ASSERT_NE(shower, nullptr);
    shower->dropInterval = {1, 1};
    shower->duration = 3.5f;
    shower->range = 20;
    // Reaches 50 m each way, while a meteor lands at most 5 + 20 = 25 m out along either axis, so
    // every spot has the roof below it.
    oc::Object* roof = Scenery({0, 0, 0}, "Default");
    roof->GetComponent<oc::BoxCollider>()->size = {100, 2, 100};  // top at y = 1
    player->transform().SetPosition({5, 4, 5});
    Step();
    // The point is about 49 m from the player. Meteors spread around the point instead of the
    // player would land at least 29 m away and fail the range check below.
    shower->Activate({40, 0, 40});
    EXPECT_EQ(shower->transform().position(), oc::Vec3(40, 0, 40));
    StepSeconds(0.9);
    const oc::Object* firstImpact = nullptr;
    for (ParticleElement* e : engine_.world().FindObjectsOfType<ParticleElement>())
        if (e->object().name() == "PfMeteorImpact" && e->object().activeInHierarchy()) firstImpact = &e->object();
    EXPECT_EQ(firstImpact, nullptr) << "no meteor before one drop interval";

    oc::Vec3 at;
    ASSERT_TRUE(shower->Drop(at));
    EXPECT_NEAR(at.y, 1, 1e-3f) << "on the roof below the spot";
    EXPECT_LE(Horizontal(at, player->transform().position()), 20 + 1e-3f);

    // With the roof off there is no surface under the spots, so the height has to come from the
    // player, who stands at y = 4.
    roof->SetActive(false);
    ASSERT_TRUE(shower->Drop(at));
    EXPECT_NEAR(at.y, 4, 1e-3f) << "over empty space at the player's height";
    // 3.9 s in all, past the duration of 3.5 s.
    StepSeconds(3);
    EXPECT_FALSE(shower->object().activeSelf());
}

TEST_F(DisasterTest, AMeteorImpactHurtsEachReceiverInReachOnceAfterItsFall) {
    oc::Object* fx = engine_.assets().Instantiate("Prefab/FX/PfMeteorImpact");
    ASSERT_NE(fx, nullptr);
    auto* impact = fx->GetComponent<ImpactDamage>();
    ASSERT_NE(impact, nullptr);
    // Hidden while the scene is set up, so that the delay counts from the moment it is switched on
    // below.
    fx->SetActive(false);
    CountingReceiver* inReach = Receiver({1, 0, 0});
    inReach->object().AddComponent<oc::SphereCollider>()->radius = 0.8f;  // two colliders, one blow
    // The collider's radius is 0.5 m, so its nearest edge is still 2.5 m outside the reach.
    CountingReceiver* outOfReach = Receiver({impact->radius + 3, 0, 0});
    oc::Rigidbody* crate = FloatingBody({-2, 0, 0});
    Step();
    fx->SetActive(true);
    // Sampled 0.1 s before the delay is over and, after the next 0.2 s, 0.1 s past it.
    StepSeconds(impact->delay - 0.1);
    EXPECT_TRUE(inReach->blows.empty()) << "not before the meteor lands";
    StepSeconds(0.2);
    ASSERT_EQ(inReach->blows.size(), 1u);
    EXPECT_EQ(inReach->blows[0].damageValue, impact->damage);
    EXPECT_GT(inReach->blows[0].force.x, 0) << "pushed away from the impact";
    EXPECT_TRUE(outOfReach->blows.empty());
    // The crate is on the negative x side and the receiver on the positive one, so opposite signs
    // show that the push points outward from the impact.
    EXPECT_LT(crate->velocity().x, 0) << "loose bodies are pushed away";
}

}  // namespace
