/*
 * Checks the police response: how the arrest gauge changes, how officers and cars switch mode when
 * it rises above zero or falls back, and how cars are called, sent, stopped and replaced. The
 * LawEnforcer is at the centre: officers and cars join its lists, a blow or a taken car raises its
 * gauge, and its timed orders reach back to them. SetUp leaves it inactive, so a test can prepare
 * nodes, the spawner or the profile before StartLaw runs its first frame. Time then moves through
 * Step and Seconds, and a gauge above its floor drains meanwhile.
 */
#include <gtest/gtest.h>

#include "PopulationFixture.h"
#include "game/population/LawEnforcer.h"
#include "game/population/PoliceOfficer.h"
#include "game/population/PoliceVehicle.h"
#include "game/quests/FightQuestPoint.h"
#include "platform/character/AIBehaviour.h"
#include "platform/character/DamageRecord.h"
#include "platform/character/StateMachineController.h"

namespace {

// A stage with the enforcer on its own object, the player tagged "Player" at the origin, the
// police behaviours from content, and builders for officers and police cars.
class PoliceTest : public PopulationTest {
protected:
    void SetUp() override {
        SetUpStage();
        player->object().SetTag("Player");
        oc::Object* o = engine_.world().CreateObject("Law");
        // Adding the component to an inactive object holds back its start until StartLaw, so the
        // behaviours below and whatever a test prepares are there when it runs.
        o->SetActive(false);
        law = o->AddComponent<LawEnforcer>();
        law->arrestBehaviour = engine_.assets().Find<oc::AIBehaviour>("PoliceArrestBehaviour");
        law->normalBehaviour = engine_.assets().Find<oc::AIBehaviour>("PoliceNormalBehaviour");
        ASSERT_NE(law->arrestBehaviour, nullptr);
        ASSERT_NE(law->normalBehaviour, nullptr);
    }
    void StartLaw() {
        law->object().SetActive(true);
        Step();
    }

    // The template is built at the first call and reused. Its maximum health of 150 is the figure
    // by which the tests turn damage into points. The step gives the copy its first frame, after
    // which it is on the enforcer's list.
    PoliceOfficer* Officer(const oc::Vec3& at = {0, 0, -20}) {
        if (!officerTemplate_) {
            // As in content: the officer before its ExtraEnemyControl, so a blow lifts the gauge
            // to 30 before the officer's own points are added.
            oc::Object* p = officerTemplate_ = engine_.world().CreatePrototype("PfPolice");
            p->AddComponent<oc::CapsuleCollider>()->height = 1.8f;
            p->AddComponent<oc::Rigidbody>()->freezeRotation() = true;
            auto* h = p->AddComponent<oc::HealthComponent>();
            h->maxHealth = h->currentHealth = 150;
            p->AddComponent<oc::AIController>();
            p->AddComponent<oc::StateMachineController>()->behaviour = law->normalBehaviour;
            p->AddComponent<PoliceOfficer>();
            p->AddComponent<ExtraEnemyControl>();
        }
        oc::Object* o = engine_.world().Instantiate(*officerTemplate_, at, oc::Quat(1, 0, 0, 0));
        Step();
        return o->GetComponent<PoliceOfficer>();
    }
    // The fight step sits on an inactive child with nothing to spawn, so the car can run and
    // complete it without officers appearing. Gravity is off so that the car does not fall from
    // the height it is placed at.
    oc::Object* PoliceCarTemplate() {
        oc::Object* car = VehicleTemplate();
        car->AddComponent<oc::Rigidbody>()->useGravity() = false;
        car->AddComponent<PoliceVehicle>();
        oc::Object* step = engine_.world().CreateObject("Officers");
        step->SetActive(false);
        step->AddComponent<FightQuestPoint>()->spawnAmount = 0;
        step->transform().SetParent(&car->transform(), false);
        return car;
    }
    PoliceVehicle* PoliceCar(const oc::Vec3& at) {
        if (!carTemplate_) carTemplate_ = PoliceCarTemplate();
        oc::Object* o = engine_.world().Instantiate(*carTemplate_, at, oc::Quat(1, 0, 0, 0));
        o->GetComponent<AIVehicle>()->setVehicleStatus(VehicleStatus::AI);
        Step();
        return o->GetComponent<PoliceVehicle>();
    }
    // The enforcer calls police cars of one template through the population spawner, which
    // spawns nothing by itself. Road nodes made before are where the cars may come.
    void CallCarsThroughTheSpawner() {
        oc::Object* car = PoliceCarTemplate();
        Population([&] {
            registry->vehiclesPrefabs.items = {{car, 1}};
            spawner->createVehicles = spawner->createHumans = false;
        });
        law->policeVehiclePf = car;
        law->spawner = spawner;
    }
    static oc::AIBehaviour* BehaviourOf(PoliceOfficer* o) { return o->behaviourController->behaviour; }
    void Hit(PoliceOfficer* o, int damage) {
        oc::DamageRecord d;
        d.damageValue = damage;
        d.sender = &player->object();
        o->controller->aiControl->health->TakeDamage(d);
    }

    LawEnforcer* law = nullptr;
    oc::Object* officerTemplate_ = nullptr;
    oc::Object* carTemplate_ = nullptr;
};

TEST_F(PoliceTest, TheGaugeClampsDrainsAndNamesItsLevel) {
    StartLaw();
    EXPECT_FLOAT_EQ(law->ArrestGauge(), -100) << "untouched until the first change";
    Seconds(1);
    EXPECT_FLOAT_EQ(law->ArrestGauge(), -100) << "below the floor nothing drains";
    // -100 + 15 is -85, still under the floor, so the clamp and not the addition decides the
    // result.
    law->SetArrestGauge(law->ArrestGauge() + 15);
    EXPECT_FLOAT_EQ(law->ArrestGauge(), LawEnforcer::kMinGauge) << "the first change lifts it to the floor";
    law->SetArrestGauge(900);
    EXPECT_FLOAT_EQ(law->ArrestGauge(), LawEnforcer::kMaxGauge);

    // 133.3 s at 1.5 a second take about 200 from the maximum of 500. The later 30 s would take 45
    // from 1, which ends at the floor instead of -44.
    Seconds(133.3);
    EXPECT_NEAR(law->ArrestGauge(), 300, 0.5f) << "1.5 a second";
    law->SetArrestGauge(1);
    Seconds(30);
    EXPECT_FLOAT_EQ(law->ArrestGauge(), LawEnforcer::kMinGauge);

    // A level covers 100 points with its upper bound included: 400 is still level 4 and 401 is 5,
    // while 0 and below is level 0.
    struct Case {
        float gauge;
        int level;
    } cases[] = {{401, 5}, {500, 5}, {400, 4}, {100.5f, 2}, {100, 1}, {0.5f, 1}, {0, 0}, {-40, 0}};
    for (const Case& c : cases) EXPECT_EQ(LawEnforcer::Level(c.gauge), c.level) << c.gauge;
}

TEST_F(PoliceTest, TheArrestSwitchesTheOfficersAndTheHitOfThePlayerStartsIt) {
    StartLaw();
    law->SetArrestGauge(0);
    PoliceOfficer* a = Officer();
    PoliceOfficer* b = Officer({5, 0, -20});
    EXPECT_EQ(BehaviourOf(a), law->normalBehaviour);
    EXPECT_EQ(law->policeOfficerList.size(), 2u);

    // One blow at gauge 0: at least 30, plus the officer's own points .
    const float own = a->controller->arrestAmount * 15 / 150;
    // 15 of the 150 maximum health is a tenth, so the officer's own points are a tenth of
    // arrestAmount.
    Hit(a, 15);
    EXPECT_FLOAT_EQ(law->ArrestGauge(), 30 + own);
    EXPECT_EQ(BehaviourOf(a), law->arrestBehaviour);
    EXPECT_EQ(BehaviourOf(b), law->arrestBehaviour);
    EXPECT_FLOAT_EQ(law->arrestOrderTime, 0) << "the first order goes out next frame";
    Step();
    EXPECT_FLOAT_EQ(law->arrestOrderTime, law->arrestOrderCD);

    // A kill adds 20 on top of the officer's points for the rest of its health.
    const float before = law->ArrestGauge();
    const float rest = a->controller->aiControl->currentHealth();
    Hit(a, 1000);
    // The first blow left 135 of 150, so the kill counts nine tenths of arrestAmount; the damage
    // beyond the remaining health earns nothing.
    EXPECT_NEAR(law->ArrestGauge(), before + 20 + a->controller->arrestAmount * rest / 150, 1e-3f);

    // A late officer joins in the current mode; a removed one is skipped and dropped.
    PoliceOfficer* c = Officer({-5, 0, -20});
    EXPECT_EQ(BehaviourOf(c), law->arrestBehaviour);
    engine_.world().Destroy(&b->object());
    Step();
    // Both get a target so that its removal at the end of the arrest can be seen.
    a->controller->aiControl->SetTarget(&player->object());
    c->controller->aiControl->SetTarget(&player->object());

    law->SetArrestGauge(-10);
    EXPECT_FLOAT_EQ(law->arrestOrderTime, -1) << "no more orders";
    EXPECT_EQ(BehaviourOf(c), law->normalBehaviour);
    EXPECT_EQ(c->controller->aiControl->currentTarget.get(), nullptr) << "the target is dropped";
    // Officers a and c remain: the killed one still counts, as its corpse has not been removed
    // yet.
    EXPECT_EQ(law->policeOfficerList.size(), 2u) << "the removed officer is dropped";
}

TEST_F(PoliceTest, TheForceGrowsWithTheLevelThroughTheSpawner) {
    // Several spawn nodes, so the spawner's draws do not all fall on the node near the player.
    for (float x : {-40.0f, -20.0f, 0.0f, 20.0f, 40.0f}) RoadNode({x, 0, -120});
    Node* nearPlayer = RoadNode({0, 0, 30});
    CallCarsThroughTheSpawner();
    law->closestNode = nearPlayer;
    StartLaw();
    auto cars = [&] { return engine_.world().FindObjectsOfType<PoliceVehicle>().size(); };
    EXPECT_EQ(cars(), 1u) << "one car patrols without a wanted level";
    EXPECT_NEAR(law->spawnCD, 3, 0.05f);
    Step();
    EXPECT_EQ(law->policeVehicleList.size(), 1u) << "registered at its start";
    Seconds(5);
    EXPECT_EQ(cars(), 1u) << "a car takes both slots of level 1";
    EXPECT_LE(law->spawnCD, 1.0f + 1e-4f);

    // Each level gives two slots and a car fills two, so 250 allows three cars. The drain over the
    // following 9 s is about 14, which leaves the gauge above 200 and the level at 3.
    law->SetArrestGauge(250);  // level 3: six slots
    Seconds(1.05);
    EXPECT_EQ(cars(), 2u);
    EXPECT_NEAR(law->spawnCD, 1.5f, 1.05f);
    Seconds(4);
    EXPECT_EQ(cars(), 3u);
    Seconds(4);
    EXPECT_EQ(cars(), 3u) << "the force is complete";
    for (const auto& v : law->policeVehicleList) EXPECT_TRUE(v->moving) << "every car chases";
}

TEST_F(PoliceTest, ACarTheRecyclerPutsAwayLeavesTheForceAndAnotherIsCalled) {
    for (float x : {-40.0f, -20.0f, 0.0f, 20.0f, 40.0f}) RoadNode({x, 0, -120});
    CallCarsThroughTheSpawner();
    StartLaw();
    Seconds(5);
    ASSERT_EQ(law->policeVehicleList.size(), 1u);
    PoliceVehicle* first = law->policeVehicleList.front().get();
    first->vehicleControl->ReturnToSpawner();  // far from the player: pooled, inactive
    Seconds(6.5);
    ASSERT_EQ(law->policeVehicleList.size(), 1u) << "a new car takes the slots";
    EXPECT_NE(law->policeVehicleList.front().get(), first);
    EXPECT_TRUE(law->policeVehicleList.front()->object().activeInHierarchy());
}

TEST_F(PoliceTest, WithNoPlaceForACarTheCheckRepeatsEveryThreeSeconds) {
    // No road node is made, so the spawner has nowhere to put a car. After 2.9 s the timer is just
    // short of its end; 0.2 s later it has run out and been set to 3 again.
    CallCarsThroughTheSpawner();
    StartLaw();
    EXPECT_NEAR(law->spawnCD, 3, 0.05f);
    Seconds(2.9);
    EXPECT_GT(law->spawnCD, 0);
    Seconds(0.2);
    EXPECT_NEAR(law->spawnCD, 3, 0.2f) << "requested again";
}

TEST_F(PoliceTest, OrdersSendTheCarsToTheNodeNearestThePlayerBoostedOnce) {
    Node* far = RoadNode({0, 0, 45});
    Node* near = RoadNode({0, 0, -20});
    RoadNode({0, 0, 120});  // out of the 50 m search
    StartLaw();
    // Starts on the farther node, 45 m from the player at the origin, so the change to the one 20
    // m away proves that the order searched again.
    law->closestNode = far;
    PoliceVehicle* a = PoliceCar({100, 0, 100});
    AIVehicle* ai = a->vehicleControl->AIControl.get();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(law->policeVehicleList.size(), 1u);

    law->SetArrestGauge(50);
    Step();
    EXPECT_EQ(law->closestNode.get(), near);
    EXPECT_TRUE(a->moving);
    EXPECT_TRUE(a->checking());
    EXPECT_TRUE(ai->customAI);
    EXPECT_EQ(ai->targetNode.get(), near);
    EXPECT_FLOAT_EQ(ai->forwardSpeed, 1.5f);
    EXPECT_FLOAT_EQ(ai->steerSpeed, 3);
    // Long enough for further orders to reach the same car; multiplying the speed a second time
    // would give 1.5 * 1.5 = 2.25.
    Seconds(4.1);
    EXPECT_FLOAT_EQ(ai->forwardSpeed, 1.5f) << "never boosted twice";

    // The arrest ends before it arrives: back to patrol, released, and boosted again next time.
    law->SetArrestGauge(-1);
    EXPECT_FALSE(a->moving);
    EXPECT_FALSE(a->checking());
    EXPECT_FALSE(ai->customAI);
    EXPECT_FLOAT_EQ(ai->forwardSpeed, 1);
    EXPECT_FLOAT_EQ(ai->steerSpeed, 1);
    law->SetArrestGauge(50);
    Step();
    EXPECT_FLOAT_EQ(ai->forwardSpeed, 1.5f);

    // A driver claimed by another owner gets no boost but the car still watches the distance.
    law->SetArrestGauge(-1);
    // The claim can take hold because the drop to -1 has just released the driver. The 7 names a
    // different owner, whose hold the next arrest has to respect.
    ai->MoveToNode(far, 7);
    law->SetArrestGauge(50);
    Step();
    EXPECT_FALSE(a->moving);
    EXPECT_TRUE(a->checking());
    EXPECT_FLOAT_EQ(ai->forwardSpeed, 1);

    // No node near the player: the last known one stays.
    player->transform().SetPosition({500, 0, 500});
    // Every node is now far outside the 50 m search, and 2.1 s is enough for the next order to
    // look again.
    Seconds(2.1);
    EXPECT_EQ(law->closestNode.get(), near);
}

TEST_F(PoliceTest, ACarThatGetsCloseStopsParksAndLetsItsOfficersOut) {
    Node* node = RoadNode({0, 0, -40});
    StartLaw();
    // The node is 40 m from the player, so the search finds it, and 40 m from the car, well beyond
    // the 15 m at which the car stops.
    PoliceVehicle* car = PoliceCar({0, 0, -80});
    oc::Rigidbody* body = car->rbody.get();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(car->spawner.get(), nullptr);
    EXPECT_TRUE(car->spawner->justSpawn);
    bool letOut = false;
    car->spawner->Completed.Subscribe([&] { letOut = true; });
    law->SetArrestGauge(100);
    Step();
    EXPECT_EQ(law->closestNode.get(), node);
    Seconds(1);
    EXPECT_TRUE(car->active) << "still 40 m from the node";

    car->transform().SetPosition({0, 0, -52});  // within 15 m of the node
    // Gives the car a speed to lose, so the check for a standstill further down means something.
    body->velocity() = {0, 0, 10};
    // The two waits fall on either side of the half second: 0.3 s is before it and 0.3 + 0.35 =
    // 0.65 s after.
    Seconds(0.3);
    EXPECT_TRUE(car->active) << "half a second before it stops";
    Seconds(0.35);
    EXPECT_FALSE(car->active);
    EXPECT_FALSE(car->moving);
    EXPECT_TRUE(letOut) << "the fight step ran";
    AIVehicle* ai = car->vehicleControl->AIControl.get();
    EXPECT_EQ(ai->vehicleStatus(), VehicleStatus::EmptyOff);
    EXPECT_FALSE(ai->customAI);
    EXPECT_FLOAT_EQ(car->vehicleControl->spawnClear->clearDistance, PoliceVehicle::kParkedClearDistance);
    Seconds(0.6);
    EXPECT_NEAR(glm::length(body->velocity()), 0, 1e-3f);

    Seconds(2.1);
    EXPECT_TRUE(law->policeVehicleList.empty()) << "delivered cars are dropped at the next order";
}

TEST_F(PoliceTest, TakingAPoliceCarAddsTwentyOnce) {
    StartLaw();
    law->SetArrestGauge(0);
    PoliceVehicle* car = PoliceCar({0, 0, -80});
    AIVehicle* ai = car->vehicleControl->AIControl.get();
    const float before = law->ArrestGauge();
    // No frame passes between the readings, so the drain does not blur the 20 points. Going
    // through EmptyOn makes the second taking a real change of status; the car is no longer active
    // by then and adds nothing.
    ai->setVehicleStatus(VehicleStatus::Player);
    EXPECT_FLOAT_EQ(law->ArrestGauge(), before + 20);
    EXPECT_FALSE(car->active);
    ai->setVehicleStatus(VehicleStatus::EmptyOn);
    ai->setVehicleStatus(VehicleStatus::Player);
    EXPECT_FLOAT_EQ(law->ArrestGauge(), before + 20);
}

TEST_F(PoliceTest, TheProfileHandsOverTheGaugeOnce) {
    // Has to be set before StartLaw, when the enforcer takes the value over. The tolerance of 0.1
    // allows for the drain in that first frame, and the -1 afterwards marks the profile's value as
    // used up.
    ExtraDataManager::Instance()->arrestGauge = 220;
    StartLaw();
    EXPECT_NEAR(law->ArrestGauge(), 220, 0.1f);
    EXPECT_TRUE(law->Wanted());
    EXPECT_FLOAT_EQ(ExtraDataManager::Instance()->arrestGauge, -1);
}

}  // namespace
