// The arrest step and the compound step.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/population/LawEnforcer.h"
#include "game/quests/ArrestQuestPoint.h"
#include "game/quests/CompoundPoint.h"

namespace {

struct QuestStepsTest : ::testing::Test {
    oc::Engine engine{oc::EngineConfig{}};
    // The world reference is bound from the engine, so it has to be declared after it: members are
    // initialised in the order they are declared.
    oc::World& w = engine.world();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 30);
    }
    // Puts a component of the given type on a new object of its own, so steps made this way share
    // no object. The world keeps the object; callers hold a plain pointer.
    template <class T>
    T* Step(const char* name) {
        return w.CreateObject(name)->AddComponent<T>();
    }
};

TEST_F(QuestStepsTest, AnArrestStepLiftsTheGaugeToItsAmountAndCompletesAtTheEndOfTheFrame) {
    LawEnforcer* police = Step<LawEnforcer>("Police");
    struct Case {
        float gauge;
        int amount;
        float after;
    };
    // A positive amount only lifts the gauge: 20 with 50 goes to 50, while 80 with 50 stays at 80.
    // An amount of zero or below is set as it stands, even downwards: 80 with 0 gives 0, and 30
    // with -10 gives -10.
    for (const Case c : {Case{20, 50, 50}, Case{80, 50, 80}, Case{80, 0, 0}, Case{30, -10, -10}}) {
        SCOPED_TRACE(testing::Message() << c.gauge << " with " << c.amount);
        police->SetArrestGauge(c.gauge);
        auto* step = Step<ArrestQuestPoint>("Arrest");
        step->arrestAmount = c.amount;
        int completed = 0;
        step->Activate();
        // Listeners are added after Activate, which works because the step waits for the end of
        // the frame; completing inside Activate would raise the event before anyone listened.
        step->Completed.Subscribe([&] { ++completed; });
        EXPECT_FLOAT_EQ(police->ArrestGauge(), c.after);
        EXPECT_EQ(completed, 0);
        Frames(1);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(step->isActivated);
    }
}

TEST_F(QuestStepsTest, ACompoundCompletesWithItsRequiredStepsWhateverTheExtraOneDoes) {
    auto* compound = Step<CompoundPoint>("Compound");
    auto* a = Step<QuestPointBase>("A");
    auto* b = Step<QuestPointBase>("B");
    auto* extra = Step<QuestPointBase>("Extra");
    compound->MustCompletePoint = {a, b};
    compound->ExtraPoint = {extra};
    int completed = 0;
    compound->Activate();
    compound->Completed.Subscribe([&] { ++completed; });
    EXPECT_TRUE(a->isActivated && b->isActivated && extra->isActivated);
    extra->Complete();
    a->Fail();
    EXPECT_EQ(completed, 0) << "extra and failed sub-steps are not counted";
    a->Activate();  // as if the player tried again
    // Activating again starts the compound afresh and drops its earlier listeners, so the test has
    // to subscribe again. If the first listener were still attached, the single completion below
    // would count as 2.
    compound->Activate();
    compound->Completed.Subscribe([&] { ++completed; });
    a->Complete();
    EXPECT_EQ(completed, 0);
    b->Complete();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(a->isActivated || b->isActivated || extra->isActivated) << "every sub-step ends with it";

    // Without required steps, the first extra one done completes it.
    compound->MustCompletePoint.clear();
    // The two steps are now extras. Only the second is done while the first is left alone, and the
    // shared count goes from 1 to 2.
    compound->ExtraPoint = {a, b};
    compound->Activate();
    compound->Completed.Subscribe([&] { ++completed; });
    b->Complete();
    EXPECT_EQ(completed, 2);
}

}  // namespace

#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/DestroyGameObject.h"
#include "game/quests/FightQuestPoint.h"
#include "game/quests/QuestIndicator.h"
#include "game/quests/QuestManager.h"
#include "platform/character/DamageRecord.h"
#include "platform/character/HealthComponent.h"

namespace {

// A ground of 60 m with a navigation mesh, a quest manager with a test enemy and a marker.
struct FightStepTest : QuestStepsTest {
    QuestManager* manager = nullptr;
    oc::Object* thug = nullptr;
    void SetUp() override {
        oc::Object* ground = w.CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        // One metre thick and centred at -0.5, the box has its top face at height 0, where the
        // steps stand.
        ground->AddComponent<oc::BoxCollider>()->size = {60, 1, 60};
        auto* surface = w.CreateObject("Surface")->AddComponent<oc::NavMeshSurface>();
        surface->tileSize = 64;
        ASSERT_TRUE(surface->BuildNavMesh());
        // The manager's obstacle mask refers to the layer by this name, and the wall in the
        // blocked-area test is put on the same number 10. Both must agree or the wall would not
        // block.
        engine.layers().SetLayerName(10, "Obstacle");
        manager = Step<QuestManager>("Quests");
        manager->obstacleLayer = {"Obstacle"};
        thug = w.CreatePrototype("TestThug");
        thug->AddComponent<oc::HealthComponent>();
        thug->AddComponent<DestroyGameObject>();
        // A single entry with the full weight makes the draw certain, so each enemy is a copy of
        // this prototype.
        manager->mobDict["Thug"].items = {{thug, 1.0f}};
        oc::Object* marker = w.CreatePrototype("TestMarker");
        marker->AddComponent<QuestIndicator>();
        manager->PfQuestIndicator = marker;
        Frames(1);
    }
    FightQuestPoint* Fight(int amount, bool justSpawn) {
        auto* step = Step<FightQuestPoint>("Fight");
        step->spawnAmount = amount;
        step->spawnRange = 8;
        step->justSpawn = justSpawn;
        return step;
    }
    // Finds the living and the dead alike, as long as their objects are in the world. The
    // prototype carries a health component too but is not counted: three spawned enemies give
    // exactly 3.
    std::vector<oc::HealthComponent*> Enemies() {
        std::vector<oc::HealthComponent*> out;
        for (auto* h : w.FindObjectsOfType<oc::HealthComponent>()) out.push_back(h);
        return out;
    }
    static void Kill(oc::HealthComponent* h) {
        oc::DamageRecord d;
        d.damageValue = 1000;
        // Together with the high damage this makes one hit deadly whatever defence the enemy has.
        d.ignoreDefence = true;
        h->TakeDamage(d);
    }
};

TEST_F(FightStepTest, ATrackingStepCompletesWhenItsLastEnemyDiesAndMarkersGoOneByOne) {
    FightQuestPoint* step = Fight(3, false);
    int completed = 0;
    step->Activate();
    step->Completed.Subscribe([&] { ++completed; });
    auto enemies = Enemies();
    // Spawning happens inside Activate, so the enemies can be counted without running a frame.
    ASSERT_EQ(enemies.size(), 3u);
    EXPECT_EQ(step->enemyList.size(), 3u);
    for (auto* e : enemies) {
        EXPECT_NE(e->GetComponentInChildren<QuestIndicator>(), nullptr) << "each with a marker";
        EXPECT_FALSE(e->GetComponent<DestroyGameObject>()->enabled()) << "kept in the world";
        EXPECT_LE(glm::length(e->transform().position() - oc::Vec3(0, 0.2f, 0)), 8 + 0.5f);
    }
    Kill(enemies[0]);
    Frames(1);
    EXPECT_EQ(enemies[0]->GetComponentInChildren<QuestIndicator>(true), nullptr);
    Kill(enemies[1]);
    EXPECT_EQ(completed, 0);
    // No frame follows this kill, so the step must complete from within the enemy's death and not
    // from a later poll.
    Kill(enemies[2]);
    EXPECT_EQ(completed, 1) << "in the frame the third dies";
}

TEST_F(FightStepTest, ASpawnOnlyStepOrABlockedAreaCompletesAtTheEndOfTheFrame) {
    FightQuestPoint* spawnOnly = Fight(2, true);
    int completed = 0;
    spawnOnly->Activate();
    spawnOnly->Completed.Subscribe([&] { ++completed; });
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Enemies().size(), 2u) << "left in the city with their markers";

    oc::Object* wall = w.CreateObject("Wall");
    wall->SetLayer(10);
    // The wall reaches 20 m from the origin on each side, far beyond the spawn range of 8, so no
    // spot in the range is free.
    wall->AddComponent<oc::BoxCollider>()->size = {40, 4, 40};
    Frames(1);
    FightQuestPoint* blocked = Fight(3, false);
    blocked->transform().SetPosition({0, 0, 0});
    blocked->Activate();
    blocked->Completed.Subscribe([&] { ++completed; });
    // With no enemy placed there is no death to wait for. The step must end by itself, or the line
    // would hang on it.
    EXPECT_EQ(blocked->currentAmount, 0);
    Frames(1);
    EXPECT_EQ(completed, 2);
}

TEST_F(FightStepTest, LeavingAnUnfinishedFightRemovesTheLivingEnemiesOnly) {
    FightQuestPoint* step = Fight(3, false);
    step->Activate();
    auto enemies = Enemies();
    ASSERT_EQ(enemies.size(), 3u);
    Kill(enemies[0]);
    // These handles turn false once their object is destroyed, so they can be tested after the
    // frame, when the plain pointers may no longer be used.
    oc::Ref<oc::Object> dead(&enemies[0]->object()), alive(&enemies[1]->object());
    step->Deactivate();
    Frames(1);
    EXPECT_TRUE(dead) << "the dead go their own way";
    EXPECT_FALSE(alive);
    // Of three enemies one was dead and two were living; the one left is the dead one.
    EXPECT_EQ(Enemies().size(), 1u);
}

}  // namespace

#include "game/quests/MMapGuide.h"
#include "game/quests/VehicleThiefPoint.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/ExtraVehicleControl.h"

namespace {

struct TheftStepTest : QuestStepsTest {
    QuestManager* manager = nullptr;
    oc::Object* car = nullptr;
    void SetUp() override {
        manager = Step<QuestManager>("Quests");
        car = w.CreatePrototype("TestCar");
        car->AddComponent<ExtraVehicleControl>();
        car->AddComponent<AIVehicle>();
        car->AddComponent<DestroyGameObject>();
        oc::Object* guide = w.CreatePrototype("TestGuide");
        guide->AddComponent<MMapGuide>();
        manager->PfMMapGuide = guide;
        oc::Object* marker = w.CreatePrototype("TestMarker");
        marker->AddComponent<QuestIndicator>();
        manager->PfQuestIndicator = marker;
        Frames(1);
    }
    VehicleThiefPoint* Theft(int* completed, int* failed) {
        auto* step = Step<VehicleThiefPoint>("Theft");
        step->transform().SetPosition({10, 0, 5});
        step->preferedVehicle = car;
        step->Activate();
        // The counter's address is copied into the listener, because a reference to the parameter
        // would dangle once this function returns. The test's own counters must outlive the
        // events.
        step->Completed.Subscribe([completed] { ++*completed; });
        step->Failed.Subscribe([failed] { ++*failed; });
        return step;
    }
};

TEST_F(TheftStepTest, TakingTheWheelCompletesItAndTheCarStaysParkedInTheWorld) {
    int completed = 0, failed = 0;
    VehicleThiefPoint* step = Theft(&completed, &failed);
    ASSERT_TRUE(step->vehicle);
    oc::Object& made = step->vehicle->object();
    EXPECT_EQ(made.name(), "ThiefVehicle");
    // The step stands at height 0 and the car is placed half a metre above it.
    EXPECT_NEAR(made.transform().position().y, 0.5f, 1e-5);
    AIVehicle* driver = made.GetComponent<AIVehicle>();
    EXPECT_EQ(driver->vehicleStatus(), VehicleStatus::EmptyOff);
    EXPECT_FALSE(made.GetComponent<DestroyGameObject>()->enabled());
    ASSERT_TRUE(step->guide && step->indicator);
    EXPECT_EQ(step->guide->transform().parent(), &made.transform());

    // Another car taken by the player changes nothing.
    oc::Object* other = w.Instantiate(*car);
    other->GetComponent<AIVehicle>()->setVehicleStatus(VehicleStatus::Player);
    // A running engine without a driver is not enough; only the player status on this very car
    // completes the step.
    driver->setVehicleStatus(VehicleStatus::EmptyOn);
    EXPECT_EQ(completed, 0);
    driver->setVehicleStatus(VehicleStatus::Player);
    EXPECT_EQ(completed, 1);
    // The handle is taken before the frame runs, so that it can show that the guide has been
    // destroyed.
    oc::Ref<MMapGuide> guide = step->guide;
    Frames(1);
    EXPECT_FALSE(guide) << "the guide and the marker go with the step";
    oc::Ref<oc::Object> kept(&made);
    EXPECT_TRUE(kept);
    // The car outlives the step and can still blow up later. A step that kept listening would then
    // fail after it had completed.
    step->vehicle->Destroyed.Raise(false);
    EXPECT_EQ(failed, 0) << "no longer listening";
}

TEST_F(TheftStepTest, TheCarBlownUpFirstFailsTheStep) {
    int completed = 0, failed = 0;
    VehicleThiefPoint* step = Theft(&completed, &failed);
    step->vehicle->Destroyed.Raise(false);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(step->isActivated);
}

}  // namespace
