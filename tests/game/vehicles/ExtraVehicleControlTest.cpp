/*
 * Checks what a vehicle does when it is damaged, hits something, or enters and leaves the pool.
 * The tests call TakeDamage and OnCollisionEnter directly with records built by hand, so speeds
 * and blows are exact and do not depend on the physics; only the last test lets a real collision
 * happen. The results are read from the arrest gauge, the VEHICLE_DESTROYED pref, the Destroyed
 * event and the live vehicle count. Several of them depend on the vehicle's status or tag, which
 * the tests therefore set before acting.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/DestroyGameObject.h"
#include "game/population/AIContoller.h"
#include "game/vehicles/BikeComponents.h"
#include "platform/character/HealthComponent.h"
#include "VehicleFixture.h"

namespace {

using ExtraVehicleControlTest = VehicleFixture;

// Fills in only the amount and the sender, the two things these tests vary. The sender may be
// null.
oc::DamageRecord Blow(int value, oc::Object* sender) {
    oc::DamageRecord d;
    d.damageValue = value;
    d.sender = sender;
    return d;
}

TEST_F(ExtraVehicleControlTest, ArrestPointsFollowTheHealthThePlayerTookFromTraffic) {
    oc::Object* enemy = engine.world().CreateObject("Thug");
    enemy->SetTag("Enemy");
    // Points are the share of the full health that the player took, times 50. The 12.5 points for
    // 125 damage put the full health at 500. Blows of 100, 300 and 600 then give 10 + 30 + 10,
    // because the last one finds only 100 left to take. Outside traffic a vehicle costs no points,
    // yet its destruction still counts.
    struct Case {
        const char* what;
        VehicleStatus status;
        std::vector<int> blows;
        bool byPlayer;
        float points;
        int destroyed;
    } cases[] = {
        {"one blow larger than the health", VehicleStatus::AI, {600}, true, 50, 1},
        {"blows over the life add up to at most 50", VehicleStatus::AI, {100, 300, 600}, true, 50, 1},
        {"a partial blow", VehicleStatus::AI, {125}, true, 12.5f, 0},
        {"a parked vehicle", VehicleStatus::EmptyOff, {600}, true, 0, 1},
        {"a vehicle left running", VehicleStatus::EmptyOn, {600}, true, 0, 1},
        {"a vehicle the player drives", VehicleStatus::Player, {600}, true, 0, 1},
        {"no sender", VehicleStatus::AI, {600}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pref and the gauge outlast a case, so both are cleared; the fresh vehicle gives each
        // case full health.
        engine.prefs().DeleteKey("VEHICLE_DESTROYED");
        law->SetArrestGauge(0);
        oc::Object* o = engine.world().Instantiate(*engine.assets().LoadTemplate("Vehicles/PfCar01Parked"),
                                                   oc::Vec3(30, 0.05f, 100), oc::Quat(1, 0, 0, 0));
        auto* v = o->GetComponent<ExtraVehicleControl>();
        // No step runs between setting the status and the blows, so nothing can change it before
        // they land.
        v->AIControl->setVehicleStatus(c.status);
        for (int b : c.blows) v->TakeDamage(Blow(b, c.byPlayer ? &player->object() : nullptr));
        EXPECT_FLOAT_EQ(law->ArrestGauge(), c.points);
        EXPECT_EQ(engine.prefs().GetInt("VEHICLE_DESTROYED"), c.destroyed);
        Steps(2);
    }
    // Another character's blow is no crime of the player's.
    law->SetArrestGauge(0);
    oc::Object* o = engine.world().Instantiate(*engine.assets().LoadTemplate("Vehicles/PfCar01Parked"));
    auto* v = o->GetComponent<ExtraVehicleControl>();
    v->AIControl->setVehicleStatus(VehicleStatus::AI);
    v->TakeDamage(Blow(600, enemy));
    EXPECT_FLOAT_EQ(law->ArrestGauge(), 0);
}

TEST_F(ExtraVehicleControlTest, TwoBlowsOnADeadVehicleInOneFrameStartOneDeath) {
    ExtraVehicleControl& car = Vehicle("ParkedCar01");
    int destroyed = 0, removed = 0;
    // The flag tells two endings apart: false for a vehicle destroyed by damage, true for one
    // whose object was simply removed.
    car.Destroyed.Subscribe([&](bool fromDestroy) { (fromDestroy ? removed : destroyed)++; });
    car.TakeDamage(Blow(600, &player->object()));
    car.TakeDamage(Blow(600, &player->object()));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(engine.prefs().GetInt("VEHICLE_DESTROYED"), 1);
    // The car's object is removed during these steps, which would raise the event a second time
    // with true if the subscribers were still there.
    Steps(2);
    EXPECT_EQ(removed, 0) << "the subscribers were dropped at the blast";
}

TEST_F(ExtraVehicleControlTest, AVehicleRemovedOtherwiseTellsItsSubscribers) {
    ExtraVehicleControl& car = Vehicle("ParkedCar01");
    std::vector<bool> raised;
    car.Destroyed.Subscribe([&](bool fromDestroy) { raised.push_back(fromDestroy); });
    // Removed without any damage, so the event comes from the removal alone, once and with true.
    engine.world().Destroy(&car.object());
    Steps(1);
    EXPECT_EQ(raised, std::vector<bool>{true});
}

TEST_F(ExtraVehicleControlTest, RunningDownHurtsFromSpeedPointOnceEveryHalfSecond) {
    ExtraVehicleControl& car = Vehicle("ParkedCar01");
    oc::Object* thug = engine.world().CreateObject("Thug");
    thug->SetTag("Enemy");
    thug->transform().SetPosition({100, 0, 100});
    auto* health = thug->AddComponent<oc::HealthComponent>();
    health->maxHealth = health->currentHealth = 1000;
    auto* col = thug->AddComponent<oc::BoxCollider>();
    oc::Collision hit;
    hit.collider = col;
    oc::ContactPoint contact;
    contact.point = {1, 2, 3};
    hit.contacts.push_back(contact);

    auto runOver = [&](float speed) {
        // The velocity is set again before each hit, and the handler is called directly, so no
        // physics step can alter the speed it reads.
        car.rbody->velocity() = oc::Vec3(0, 0, speed);
        car.OnCollisionEnter(hit);
    };
    runOver(9.99f);
    EXPECT_FLOAT_EQ(health->currentHealth, 1000) << "just below speedPoint";
    // This hit follows the previous one with no time between them. A hit below speedPoint
    // therefore does not start the half-second wait.
    runOver(10);
    EXPECT_FLOAT_EQ(health->currentHealth, 950) << "at exactly speedPoint: 10 × 5";
    runOver(20);
    EXPECT_FLOAT_EQ(health->currentHealth, 950) << "hit again within 0.5 s";
    StepSeconds(0.6);
    // 12.5 × 5 = 62.5 is cut to 62, leaving 888.
    runOver(12.5f);
    EXPECT_FLOAT_EQ(health->currentHealth, 950 - 62) << "speed × 5 truncated";

    // Something that cannot be hurt is skipped.
    oc::Object* post = engine.world().CreateObject("Post");
    post->SetTag("Enemy");
    hit.collider = post->AddComponent<oc::BoxCollider>();
    runOver(20);
}

TEST_F(ExtraVehicleControlTest, ThePlayersVehicleKnocksATrafficBikesRiderOff) {
    ExtraVehicleControl& car = Vehicle("ParkedCar01");
    oc::Object* bikeObject = engine.world().Instantiate(*engine.assets().LoadTemplate("Vehicles/PfBike01"),
                                                        oc::Vec3(40, 0.05f, 100), oc::Quat(1, 0, 0, 0));
    auto* bike = bikeObject->GetComponent<ExtraVehicleControl>();
    bike->AIControl->setVehicleStatus(VehicleStatus::AI);
    oc::Collision hit;
    hit.collider = bikeObject->GetComponent<oc::BoxCollider>();
    car.rbody->velocity() = oc::Vec3(0, 0, 15);
    car.OnCollisionEnter(hit);
    EXPECT_EQ(bike->AIControl->vehicleStatus(), VehicleStatus::AI) << "only while the player drives";
    // Being driven is recognised by the tag, so setting it by hand is enough and nobody has to get
    // in. The same collision at the same speed of 15 did nothing a line earlier.
    car.object().SetTag("Player");
    car.OnCollisionEnter(hit);
    EXPECT_EQ(bike->AIControl->vehicleStatus(), VehicleStatus::EmptyOn);
    EXPECT_EQ(bike->vehicleComponent->sitPoint->transform().childCount(), 0u);
    // Knocking a rider off costs the same 15 points as pulling a driver out of a car.
    EXPECT_FLOAT_EQ(law->ArrestGauge(), 15);
}

TEST_F(ExtraVehicleControlTest, TheLiveCountFollowsEnabledVehiclesAndNeverGoesNegative) {
    AIContoller* pop = AIContoller::manager();
    ASSERT_NE(pop, nullptr);
    // The city's parked vehicles, and any traffic the spawner has placed already.
    const int live = pop->currentVehicles();
    EXPECT_GE(live, 3);
    oc::Object* o = engine.world().Instantiate(*engine.assets().LoadTemplate("Vehicles/PfCar01"));
    EXPECT_EQ(pop->currentVehicles(), live + 1);
    auto* v = o->GetComponent<ExtraVehicleControl>();
    v->health = 3;
    o->SetActive(false);
    EXPECT_EQ(pop->currentVehicles(), live);
    o->SetActive(true);
    EXPECT_FLOAT_EQ(v->health, v->maxHealth) << "full health when taken from the pool";
    // The count is forced to 0 while a vehicle is still enabled. Disabling it would give -1 if the
    // count were not held at 0.
    pop->setCurrentVehicles(0);
    o->SetActive(false);
    EXPECT_EQ(pop->currentVehicles(), 0);
}

TEST_F(ExtraVehicleControlTest, AVehicleNotDrivenByTrafficIsRecycledCloser) {
    oc::Object* o = engine.world().Instantiate(*engine.assets().LoadTemplate("Vehicles/PfCar01"));
    auto* v = o->GetComponent<ExtraVehicleControl>();
    v->AIControl->setVehicleStatus(VehicleStatus::AI);
    EXPECT_FLOAT_EQ(v->spawnClear->clearDistance, 210) << "beyond where the spawner places traffic";
    // The distance follows each change of status, so it shrinks at the moment traffic gives the
    // vehicle up.
    v->AIControl->setVehicleStatus(VehicleStatus::EmptyOn);
    EXPECT_FLOAT_EQ(v->spawnClear->clearDistance, 75);
    EXPECT_FLOAT_EQ(Vehicle("ParkedCar01").spawnClear->clearDistance, 75) << "parked at the first frame";
    EXPECT_EQ(v->LockOnPoint(), o->transform().Find("LockOnPoint"));
    v->health = 1;
    // Returning restores the health and deactivates the object without destroying it, so it can be
    // used again.
    v->ReturnToSpawner();
    EXPECT_FLOAT_EQ(v->health, v->maxHealth);
    EXPECT_FALSE(o->activeSelf());
}

}  // namespace

namespace {

// The city's own pedestrian template in the way of the player's car: a pedestrian is run
// down like an enemy (it was once left unhurt because only enemies and companions counted).
TEST_F(ExtraVehicleControlTest, ThePlayersCarRunsDownAPedestrianOfTheCity) {
    ExtraVehicleControl& car = Vehicle("ParkedCar01");
    Enter(car);
    oc::Transform& body = car.rbody->transform();
    // The pedestrian stands 7 m ahead, at the car's own height so that the two bodies meet.
    const oc::Vec3 ahead = body.position() + body.forward() * 7.0f;
    oc::Object* walker = engine.assets().Instantiate("Character/Pedestrian");
    ASSERT_NE(walker, nullptr);
    walker->transform().SetPosition({ahead.x, body.position().y, ahead.z});
    auto* health = walker->GetComponentInChildren<oc::HealthComponent>();
    ASSERT_NE(health, nullptr);
    const float before = health->currentHealth;
    for (int i = 0; i < 30 && health->currentHealth == before; ++i) {
        // Set anew on each step so that drag or contact cannot slow the car below speedPoint
        // before the hit. At 15 m/s the 7 m take about 0.47 s, some 14 steps at 30 a second, well
        // within the limit of 30. The loop stops at the first loss of health.
        car.rbody->velocity() = body.forward() * 15.0f;
        Steps(1);
    }
    EXPECT_LT(health->currentHealth, before) << "hit at 15 m/s, above speedPoint";
}

}  // namespace
