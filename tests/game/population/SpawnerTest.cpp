/*
 * Checks where and when the spawner creates pedestrians and vehicles, and how the registry's
 * counts, caps and caches steer it. Templates and places come first, then Population() starts the
 * pair; after that a case either lets the timers run or calls CreateVehicle() directly. The
 * recycler closes the loop by handing distant pedestrians to the registry's cache, from which the
 * spawner takes them before making new ones. Counts are set by hand where a case needs the cap
 * without the objects.
 */
#include <gtest/gtest.h>

#include "PopulationFixture.h"

namespace {

TEST_F(PopulationTest, PedestriansSpawnOutOfViewWithinRangeUpToTheCap) {
    SetUpStage();
    oc::Object* proto = PedestrianTemplate();
    // Walkers that moved would drift from their waypoint and spoil the distance check at the end.
    proto->GetComponent<oc::AIController>()->walkSpeed = 0;  // stay where placed
    // In view, behind the camera within range, behind but too far from the player.
    Waypoints({{0, 0, 30}, {0, 0, -30}, {10, 0, -75}});
    Population([&] {
        registry->humansPrefabs.items = {{proto, 1}};
        spawner->createVehicles = false;
        spawner->spawnRange = 60;
    });
    // Without the cap of 8, twelve seconds would bring about twelve walkers. They must all stand
    // near the middle waypoint, since the third is about 76 m from the player and the range is 60.
    Seconds(12);  // a spawn every second
    const auto walkers = Walkers();
    EXPECT_EQ(walkers.size(), 8u) << "maxHumans";
    EXPECT_EQ(registry->currentHumans(), 8);
    for (auto* w : walkers) EXPECT_LT(Flat(w->transform().position(), {0, 0, -30}), 4.0f);
}

TEST_F(PopulationTest, ACappedTagStopsAtItsLimitAndResumesWhenOneGoes) {
    SetUpStage();
    oc::Object* thug = PedestrianTemplate("Enemy");
    Waypoints({{0, 0, -30}});
    Population([&] {
        registry->humansPrefabs.items = {{thug, 1}};
        // Limits apply per tag and separately from the overall cap. Eight seconds would be enough
        // for far more than two enemies, so it is the limit that holds the number.
        registry->tagSpawnLimit = {{"Enemy", 2}};
        spawner->createVehicles = false;
    });
    EXPECT_TRUE(registry->CheckCanSpawn("Pedestrian")) << "uncapped";
    Seconds(8);
    auto walkers = Walkers();
    ASSERT_EQ(walkers.size(), 2u);
    EXPECT_EQ(registry->tagSpawned["Enemy"], 2);
    EXPECT_FALSE(registry->CheckCanSpawn("Enemy"));

    // Removal lowers both the tag count and the total by the next frame, which opens the slot for
    // the spawner again.
    engine_.world().Destroy(&walkers[0]->object());
    Step();
    EXPECT_EQ(registry->tagSpawned["Enemy"], 1);
    EXPECT_EQ(registry->currentHumans(), 1);
    Seconds(2);
    EXPECT_EQ(Walkers().size(), 2u) << "spawning resumed";

    // Counts never go below 0, and uncapped tags are not counted.
    registry->UpdateTagSpawn("Enemy", -10);
    // Pedestrian has no entry in the limits, so this call must leave no trace. The Enemy change
    // above would give 2 - 10 = -8 and stops at 0.
    registry->UpdateTagSpawn("Pedestrian", 3);
    registry->setCurrentHumans(-4);
    EXPECT_EQ(registry->tagSpawned["Enemy"], 0);
    // Asks with contains, because reading through [] would itself create the entry.
    EXPECT_FALSE(registry->tagSpawned.contains("Pedestrian"));
    EXPECT_EQ(registry->currentHumans(), 0);
}

TEST_F(PopulationTest, TheRecyclerFeedsThePedestrianCacheAndTheSpawnerReusesItFirst) {
    SetUpStage();
    oc::Object* proto = PedestrianTemplate();
    Waypoints({{0, 0, -30}});
    Population([&] {
        registry->humansPrefabs.items = {{proto, 1}};
        // With a cap of one and the cached walker still counted, a new walker cannot be made, so
        // the one that appears later has to come from the cache.
        registry->maxHumans = 1;
        spawner->createVehicles = false;
    });
    Step();
    ASSERT_EQ(Walkers().size(), 1u);
    ExtraEnemyControl* walker = Walkers()[0];

    // The walker at z = -30 is now 230 m from the player, past its 80 m clear distance. The camera
    // does not move with the player, so the walker also stays out of view.
    player->transform().SetPosition({0, 0, 200});  // far away; the walker is behind the camera
    Seconds(2);
    ASSERT_EQ(registry->cachedHumans.size(), 1u);
    EXPECT_TRUE(walker->suspended());
    EXPECT_FALSE(walker->aiControl->enabled());
    EXPECT_EQ(walker->transform().position(), DestroyGameObject::kParking);
    EXPECT_EQ(registry->currentHumans(), 1) << "a cached pedestrian stays counted";

    player->transform().SetPosition({0, 0, 0});
    Seconds(2);
    ASSERT_EQ(Walkers().size(), 1u) << "reused, not made again at the cap";
    EXPECT_EQ(Walkers()[0], walker);
    EXPECT_TRUE(registry->cachedHumans.empty());
    EXPECT_FALSE(walker->suspended());
    EXPECT_TRUE(walker->aiControl->enabled());
    EXPECT_LT(Flat(walker->transform().position(), {0, 0, -30}), 2.0f);

    // Destroyed while cached: that turn yields nothing, the next makes a new one.
    registry->cachedHumans.emplace_back(walker);
    // Brings the walker into the state of a cached one before it is destroyed, leaving a dead
    // reference in the cache.
    walker->Suspend();
    engine_.world().Destroy(&walker->object());
    // Makes a spawn due in the very next frame. That turn is spent on removing the dead entry, so
    // no walker appears until the one after.
    spawner->humanTimer = 0;
    Step();
    EXPECT_TRUE(Walkers().empty());
    EXPECT_TRUE(registry->cachedHumans.empty());
    Seconds(2);
    EXPECT_EQ(Walkers().size(), 1u);
}

TEST_F(PopulationTest, TrafficUsesOnlyNodesOutOfViewStrictlyBetween75And200) {
    SetUpStage();
    oc::Object* car = VehicleTemplate();
    RoadNode({0, 0, -75});   // exactly 75: never
    RoadNode({0, 0, 120});   // in view: never
    RoadNode({0, 0, -120});  // the one
    Node* far = RoadNode({0, 0, -200});  // exactly 200 (a big collider reaches the search)
    // The sphere reaches from 200 m in to 170 m, so the physics search does find this node. Only
    // the strict check of its own distance can reject it.
    far->GetComponent<oc::SphereCollider>()->radius = 30;
    // The radius changed after RoadNode() had synced, so the physics system needs another sync to
    // know the larger sphere.
    physics().SyncTransforms();
    Population([&] {
        registry->vehiclesPrefabs.items = {{car, 1}};
        spawner->createHumans = false;
        spawner->createVehicles = false;
    });
    // Direct calls do not look at the cap of 8, which is why more than 20 cars can appear. A draw
    // may land on a node that is refused and yield nothing, hence a lower bound instead of exactly
    // 40.
    for (int i = 0; i < 40; ++i) spawner->CreateVehicle(nullptr);
    const auto vehicles = Vehicles();
    ASSERT_GE(vehicles.size(), 20u);
    for (auto* v : vehicles) {
        // At the node, moved sideways by at most its half-width (the lane offset).
        EXPECT_LE(Flat(v->transform().position(), {0, 0, -120}), 5.01f);
        EXPECT_NEAR(v->transform().position().y, 1.0f, 0.01f) << "on the ground, raised by 1";
        EXPECT_EQ(v->object().name(), "AIVehicle");
        EXPECT_EQ(v->GetComponent<AIVehicle>()->vehicleStatus(), VehicleStatus::AI);
        EXPECT_TRUE(v->GetComponent<DestroyGameObject>()->enabled()) << "its recycler is on";
    }
}

TEST_F(PopulationTest, TrafficCapCacheReuseAndPoliceCars) {
    SetUpStage();
    oc::Object* car = VehicleTemplate();
    RoadNode({0, 0, -120});
    Population([&] {
        registry->vehiclesPrefabs.items = {{car, 1}};
        spawner->createHumans = false;
    });
    // The count is only a number here; no vehicles exist. It fills the cap, so three seconds of
    // traffic checks must create nothing.
    registry->setCurrentVehicles(8);
    Seconds(3);
    EXPECT_TRUE(Vehicles().empty()) << "at the cap";
    registry->setCurrentVehicles(7);
    Step();
    EXPECT_EQ(Vehicles().size(), 1u) << "a freed slot is used at the next check";

    // A cached vehicle is reused first and brings the next one sooner.
    registry->setCurrentVehicles(8);
    oc::Object* parked = engine_.world().Instantiate(*car, {500, 0, 500}, oc::Quat(1, 0, 0, 0));
    parked->transform().SetEulerAngles({0, 45, 0});
    parked->SetActive(false);
    registry->cachedVehicles.emplace_back(parked->GetComponent<ExtraVehicleControl>());
    registry->setCurrentVehicles(7);
    // Makes the vehicle check due at once, with one free slot and one parked car waiting in the
    // cache.
    spawner->vehicleTimer = 0;
    Step();
    EXPECT_TRUE(parked->activeSelf());
    EXPECT_EQ(parked->name(), "AIVehicle");
    EXPECT_LE(Flat(parked->transform().position(), {0, 0, -120}), 5.01f);
    // A newly made vehicle is followed by half of InstantiateTime, a reused one by a third of
    // that: an InstantiateTime of 1 s would give about 0.167 s instead of 0.5.
    EXPECT_NEAR(spawner->vehicleTimer, spawner->InstantiateTime * 0.5f / 3, 1e-4f) << "a third of the wait";
    EXPECT_EQ(Vehicles().size(), 2u);

    // The police always get a new car of their template.
    oc::Object* cached = engine_.world().Instantiate(*car);
    cached->SetActive(false);
    registry->cachedVehicles.emplace_back(cached->GetComponent<ExtraVehicleControl>());
    // Passing a template asks for a police car, so the cache must keep its entry. The four
    // vehicles are the first, the reused one, the inactive cached one and this new one.
    spawner->CreateVehicle(car);
    EXPECT_EQ(registry->cachedVehicles.size(), 1u);
    EXPECT_EQ(Vehicles().size(), 4u);
    EXPECT_NE(spawner->AiVehicleCreated.get(), cached->GetComponent<ExtraVehicleControl>());

    // No traffic templates: nothing, police included.
    registry->vehiclesPrefabs.items.clear();
    spawner->CreateVehicle(car);
    EXPECT_EQ(Vehicles().size(), 4u);
}

// The two linked nodes are 300 m away, beyond the search, so each call lands on the middle node.
// Its yaw of 90 degrees turns its forward away from the line to its neighbours, which shows that
// the heading comes from the node and not from the direction of the links.
TEST_F(PopulationTest, APlacedVehicleTakesItsLaneAndAHeadingThatMatchesItsLaneSide) {
    SetUpStage();
    oc::Object* car = VehicleTemplate();
    Node* prev = RoadNode({0, 0, -300});
    Node* next = RoadNode({0, 0, 300});
    Node* twoWay = RoadNode({0, 0, -120}, 90, "TwoWay");
    twoWay->previousNode = prev;
    twoWay->nextNode = next;
    Population([&] {
        registry->vehiclesPrefabs.items = {{car, 1}};
        spawner->createHumans = false;
        spawner->createVehicles = false;
    });
    const oc::Vec3 nodeForward = twoWay->transform().forward();
    int left = 0, right = 0;
    for (int i = 0; i < 30; ++i) {
        spawner->CreateVehicle(nullptr);
        oc::Transform& t = spawner->AiVehicleCreated->transform();
        AIVehicle* driver = spawner->AiVehicleCreated->object().GetComponentInChildren<AIVehicle>();
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(driver->currentNode.get(), twoWay);
        // The lane side decides three things together: which link the driver follows, which way
        // the car faces and which value randomWay takes. Left runs against the node's forward,
        // right runs along it.
        if (driver->wayMove == WayMove::Left) {
            ++left;
            EXPECT_EQ(spawner->randomWay, 1);
            EXPECT_EQ(driver->myStatue, "NextPoint");
            EXPECT_EQ(driver->nextNode.get(), prev) << "the left side follows previousNode links";
            EXPECT_LT(glm::dot(t.forward(), nodeForward), -0.999f);
        } else {
            ++right;
            EXPECT_EQ(spawner->randomWay, 2);
            EXPECT_EQ(driver->myStatue, "PreviousPoint");
            EXPECT_EQ(driver->nextNode.get(), next);
            EXPECT_GT(glm::dot(t.forward(), nodeForward), 0.999f);
        }
        // Two-way traffic keeps right of the centre line, by the lane offset the driver drew.
        EXPECT_GE(driver->widthDistance, 1.5f);
        // The same formula fits both sides because it uses the car's own right, which flips with
        // its heading. A widthDistance of 2 puts the car 2 m to its right of the node and 1 m up.
        const oc::Vec3 expected = oc::Vec3(0, 0, -120) + t.right() * driver->widthDistance + oc::Vec3(0, 1, 0);
        EXPECT_LT(glm::length(t.position() - expected), 0.01f);
    }
    // Both sides must turn up. With an even draw, five or fewer of 30 on a given side happens
    // about once in 6000 runs.
    EXPECT_GT(left, 5);
    EXPECT_GT(right, 5);

    // On a one-way node there is no side to draw: the car takes the right lane, the next link and
    // the node's own heading.
    twoWay->mode = "OneWay";
    spawner->CreateVehicle(nullptr);
    AIVehicle* driver = spawner->AiVehicleCreated->object().GetComponentInChildren<AIVehicle>();
    EXPECT_EQ(driver->wayMove, WayMove::Right);
    EXPECT_EQ(driver->myStatue, "PreviousPoint");
    EXPECT_EQ(driver->nextNode.get(), next);
    EXPECT_GT(glm::dot(spawner->AiVehicleCreated->transform().forward(), nodeForward), 0.999f);
}

TEST_F(PopulationTest, AnObstacleNearTheSpawnPointYieldsNothing) {
    SetUpStage();
    oc::Object* proto = PedestrianTemplate();
    oc::Object* car = VehicleTemplate();
    Waypoints({{0, 0, -30}});
    RoadNode({0, 0, -120});
    // One block stands 3 m from the waypoint, the other 10 m from the road node, so neither covers
    // the spawn point itself; being near is enough to refuse it. Population() runs afterwards and
    // syncs physics, which makes the blocks visible to the check.
    for (oc::Vec3 at : {oc::Vec3(3, 0.5f, -30), oc::Vec3(10, 0.5f, -120)}) {
        oc::Object* block = engine_.world().CreateObject("Block");
        block->SetLayer(engine_.layers().NameToLayer("Obstacle"));
        block->transform().SetPosition(at);
        block->AddComponent<oc::BoxCollider>();
    }
    Population([&] {
        registry->humansPrefabs.items = {{proto, 1}};
        registry->vehiclesPrefabs.items = {{car, 1}};
    });
    // Long enough for several pedestrian and vehicle turns, so an empty world means that each
    // attempt was refused and not that none was due.
    Seconds(4);
    EXPECT_TRUE(Walkers().empty());
    EXPECT_TRUE(Vehicles().empty());
}

}  // namespace
