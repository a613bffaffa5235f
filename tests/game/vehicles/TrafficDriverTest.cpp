/*
 * Exercises the traffic driver on small hand-built road networks, either by stepping the engine
 * and reading the throttle, brake and node fields the driver leaves behind, or by calling its
 * route and lane methods directly. Nodes and junctions are created inactive, linked, and only then
 * activated, so their creation check sees finished links. Vehicles get their AI status before the
 * first frame, which the last test shows to be necessary. In the driving tests the fixture's mover
 * closes the loop: it turns throttle, steering and brake into motion and reports the speed back to
 * the driver.
 */
#include "TrafficFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider.h"

namespace {

struct TrafficDriverTest : TrafficFixture {
    // A straight two-way road along +z: nodes "1".."n" every 20 m from z = 0, between two
    // junctions at its ends.
    std::vector<Node*> Road(int n, float x = 0) {
        // Each junction lies one 20 m spacing beyond its end of the road: with n = 4 the nodes run
        // from z = 0 to 60 and the junctions sit at -20 and 80.
        WaysControl* south = MakeJunction("South", {x, 0, -20});
        WaysControl* north = MakeJunction("North", {x, 0, 20.0f * n});
        std::vector<Node*> nodes;
        for (int k = 0; k < n; ++k) {
            nodes.push_back(MakeNode(std::to_string(k + 1), {x, 0, 20.0f * k}));
            nodes.back()->widthDistance = 3;
            nodes.back()->mode = "TwoWay";
        }
        // Linking needs a second pass because a node points forward to one that the first pass has
        // not created yet. The end nodes link to the junctions instead, so no link stays null.
        for (int k = 0; k < n; ++k) {
            nodes[k]->previousNode = k == 0 ? static_cast<Node*>(south) : nodes[k - 1];
            nodes[k]->nextNode = k == n - 1 ? static_cast<Node*>(north) : nodes[k + 1];
        }
        // With a single way, each junction leads only back into this road.
        south->ways = north->ways = 1;
        south->way1 = nodes.front();
        north->way1 = nodes.back();
        // Must stay after the linking, since activation runs the creation check on nodes and
        // junctions.
        Activate();
        return nodes;
    }
    // A vehicle without any road, for tests of what lies ahead of it. Its ray point is a child
    // object 2 m in front and 0.5 m up, so it moves and turns with the vehicle.
    AIVehicle* Driver(oc::Vec3 p) {
        AIVehicle* ai = MakeVehicle(p, 0, nullptr, nullptr, WayMove::Center, "");
        oc::Object* front = world().CreateObject("RayPoint", &ai->transform());
        front->transform().SetLocalPosition({0, 0.5f, 2});
        ai->raycastPoint = front;
        return ai;
    }
};

// The vehicle came in by way 1, so way 2 is the only exit left and the random choice becomes
// predictable. Expected sides: names "2" and "4" give the left, "1" and the non-numeric "Exit" the
// right. The direction state is copied from the exit, and a way mode of 0 makes the vehicle
// one-way.
TEST_F(TrafficDriverTest, TheExitNodeNameSetsTheLaneSideAndTheExitTheDirectionState) {
    const struct {
        const char* name;
        const char* state;
        int mode;
        WayMove side;
    } cases[] = {{"1", "PreviousPoint", 1, WayMove::Right}, {"2", "NextPoint", 1, WayMove::Left},
                 {"4", "NextPoint", 0, WayMove::Left}, {"Exit", "PreviousPoint", 1, WayMove::Right}};
    for (const auto& c : cases) {
        WaysControl* j = MakeJunction("J", {0, 0, 0});
        Node* in = MakeNode("3", {0, 0, -8});
        Node* out = MakeNode(c.name, {8, 0, 0});
        in->nextNode = in->previousNode = out->nextNode = out->previousNode = j;
        j->ways = 2;
        j->way1 = in;
        j->way2 = out;
        j->way2Mode = c.mode;
        Activate();
        // Set after activation so that the case's own state is what RandomWay reads, whatever
        // creation leaves in the field.
        out->nodeState = c.state;
        AIVehicle* ai = MakeVehicle({0, 0, 0}, 0, j, j, WayMove::Right, "PreviousPoint");
        ai->lastNode = in;
        EXPECT_EQ(ai->RandomWay(j, j), out) << c.name;
        EXPECT_EQ(ai->wayMove, c.side) << c.name;
        EXPECT_EQ(ai->myStatue, c.state) << c.name;
        EXPECT_EQ(ai->oneWay, c.mode == 0) << c.name;
        EXPECT_EQ(ai->randomWays, 2) << c.name;
    }
}

// Three exits remain once the way in is excluded, so 300 draws give about 100 each. The limit of
// 50 is loose enough that an even random choice practically never fails it.
TEST_F(TrafficDriverTest, RandomWayNeverTakesTheWayTheVehicleCame) {
    WaysControl* j = MakeJunction("J", {0, 0, 0});
    Node* exits[4];
    for (int k = 0; k < 4; ++k) {
        exits[k] = MakeNode(std::to_string(k + 1), {k * 5.0f, 0, 8});
        exits[k]->previousNode = exits[k]->nextNode = j;
    }
    j->way1 = exits[0];
    j->way2 = exits[1];
    j->way3 = exits[2];
    j->way4 = exits[3];
    Activate();
    AIVehicle* ai = MakeVehicle({0, 0, 0}, 0, j, j, WayMove::Right, "");
    ai->lastNode = exits[2];
    int taken[4] = {};
    for (int i = 0; i < 300; ++i) {
        Node* n = ai->RandomWay(j, j);
        for (int k = 0; k < 4; ++k) taken[k] += n == exits[k];
    }
    EXPECT_EQ(taken[2], 0);
    EXPECT_GT(taken[0], 50);
    EXPECT_GT(taken[1], 50);
    EXPECT_GT(taken[3], 50);
    // The sum also proves that no call fell back to returning the junction itself.
    EXPECT_EQ(taken[0] + taken[1] + taken[3], 300);

    // With no exit but the way in, the vehicle keeps the node it was given.
    j->ways = 2;
    // Way 1 is the way in and way 2 is empty, so no candidate is left. Both arguments are the
    // junction, so this does not tell which of the two is handed back.
    j->way2 = nullptr;
    ai->lastNode = exits[0];
    EXPECT_EQ(ai->RandomWay(j, j), j);
}

// Braking needs two things: a mode other than Go, and a node state that differs from the vehicle's
// direction state. The first two cases meet both, the next two have equal states, and the last has
// a green light.
TEST_F(TrafficDriverTest, AVehicleBrakesAtARedNodeOnlyWhenDrivingTowardItsJunction) {
    const struct {
        const char* nodeState;
        const char* myStatue;
        TrafficMode mode;
        bool brakes;
    } cases[] = {
        {"NextPoint", "PreviousPoint", TrafficMode::Stop, true},
        {"PreviousPoint", "NextPoint", TrafficMode::Wait, true},
        {"NextPoint", "NextPoint", TrafficMode::Stop, false},
        {"PreviousPoint", "PreviousPoint", TrafficMode::Stop, false},
        {"NextPoint", "PreviousPoint", TrafficMode::Go, false},
    };
    int i = 0;
    for (const auto& c : cases) {
        // Earlier roads and vehicles stay in the world, so each case is built 100 m from the one
        // before to keep them from affecting each other.
        const float x = 100.0f * i++;
        std::vector<Node*> road = Road(3, x);
        road[1]->nodeState = c.nodeState;
        road[1]->trafficMode = c.mode;
        // Starts 4 m short of the node with the light, which is at z = 20 and is already the
        // current node, so a single frame is enough to decide.
        AIVehicle* ai = MakeVehicle({x, 0, 16}, 0, road[1], road[2], WayMove::Right, c.myStatue);
        Step();
        EXPECT_EQ(ai->trafficStop, c.brakes) << c.nodeState << " / " << c.myStatue;
        EXPECT_EQ(ai->AIBrake, c.brakes) << c.nodeState << " / " << c.myStatue;
        // The mover turns a throttle of 1/50 into 0.02 * 400 = 8 m/s gained per second.
        EXPECT_FLOAT_EQ(ai->AIAccel, c.brakes ? 0.0f : 1.0f / 50) << c.nodeState << " / " << c.myStatue;
    }
}

// Follows one blockage through its stages: a drawn honk pause, a braking count up to 3 s,
// reversing, then driving on. The second pass has sound off and must behave the same except for
// the horn.
TEST_F(TrafficDriverTest, AVehicleBlockedAheadHonksOnceWhenSoundIsOnThenBacksUpUntilClear) {
    for (const int sfx : {1, 0}) {
        engine_.prefs().SetInt("SFX", sfx);
        const float x = sfx * 100.0f;
        oc::Object* wall = world().CreateObject("Wall");
        wall->transform().SetPosition({x, 0.5f, 6});
        wall->AddComponent<oc::BoxCollider>()->size = {4, 2, 1};  // 3.5 m ahead of the ray point
        AIVehicle* ai = Driver({x, 0, 0});
        oc::AudioClip clip;
        clip.name = "Horn";
        clip.length = 0.5f;
        ai->horn = ai->object().AddComponent<oc::AudioSource>();
        ai->horn->clip = &clip;
        auto& audio = oc::AudioSystem::Of(engine_);
        // Without this the silent pass, which expects no plays, would still count the horn of the
        // first pass.
        audio.Clear();

        Step();
        EXPECT_TRUE(ai->RearGear);
        EXPECT_GE(ai->waitingTime, 0.7f);
        EXPECT_LE(ai->waitingTime, 1.5f);
        EXPECT_EQ(ai->AIAccel, 0);
        StepSeconds(2);  // the honk pause is over: braking up to the reverse
        EXPECT_TRUE(ai->AIBrake);
        EXPECT_GT(ai->stopTimer, 0);
        // Now 4.6 s after the first frame, which covers even the longest pause of 1.5 s plus the 3
        // s count. The timer must then hold at 3 while the vehicle reverses.
        StepSeconds(2.6);
        EXPECT_FLOAT_EQ(ai->stopTimer, 3);
        // The limit of 600 frames, 10 s, turns a vehicle that never gets clear into a failure
        // instead of an endless loop.
        int frames = 0;
        while (ai->RearGear && frames++ < 600) Step();
        EXPECT_FALSE(ai->RearGear) << "still backing up";
        EXPECT_LT(ai->transform().position().z, -1.0f);  // it reversed away from the wall
        EXPECT_EQ(ai->stopTimer, 0);
        EXPECT_EQ(audio.playCount("Horn"), sfx == 1 ? 1u : 0u) << "SFX " << sfx;
        Step();
        EXPECT_FLOAT_EQ(ai->AIAccel, 1.0f / 50);  // driving on
        // The horn source points at the clip declared in this loop body, so the vehicle has to go
        // before the clip does.
        world().DestroyImmediate(&ai->object());
    }
}

// The trigger distance lies between 6 m and 12 m. The fixture parks the player marker at z = -100,
// which keeps this rule out of the other tests.
TEST_F(TrafficDriverTest, AVehicleBrakesNearThePlayer) {
    AIVehicle* ai = Driver({0, 0, 0});
    playerMarker_->transform().SetPosition({0, 0, 6});
    Step();
    EXPECT_TRUE(ai->AIBrake);
    EXPECT_EQ(ai->AIAccel, 0);
    playerMarker_->transform().SetPosition({0, 0, 12});
    Step();
    EXPECT_FALSE(ai->AIBrake);
}

TEST_F(TrafficDriverTest, AVehicleFollowsTheRoadNodesOnItsRightSide) {
    std::vector<Node*> road = Road(4);
    AIVehicle* ai = MakeVehicle({0, 0, -5}, 0, road[0], road[0], WayMove::Right, "PreviousPoint");
    ASSERT_GE(ai->widthDistance, 1.5f);
    ASSERT_LE(ai->widthDistance, 3.0f);
    float minX = 100;
    // The last node is 65 m away, at least 6.5 s at the mover's top speed of 10 m/s, so 9 s leaves
    // room for acceleration and steering.
    for (int i = 0; i < 60 * 9 && ai->currentNode.get() != road[3]; ++i) {
        Step();
        // The vehicle starts on the centre line, so its side position counts only after it has had
        // 15 m to move into its lane.
        if (ai->transform().position().z > 10) minX = std::min(minX, ai->transform().position().x);
    }
    EXPECT_EQ(ai->currentNode.get(), road[3]);
    EXPECT_EQ(ai->lastNode.get(), road[3]);
    EXPECT_EQ(ai->nodeComponenet.get(), road[3]);
    EXPECT_GT(minX, 0.5f);  // right of the centre line, heading +z
}

// The number passed with a claim identifies its owner. Only that owner can retarget or release the
// vehicle until the target is reached, and arrival frees it for anyone.
TEST_F(TrafficDriverTest, AnOwnersClaimIsRefusedWhileAnotherHoldsTheVehicle) {
    std::vector<Node*> road = Road(4);
    AIVehicle* ai = MakeVehicle({0, 0, -5}, 0, road[0], road[0], WayMove::Right, "PreviousPoint");
    EXPECT_TRUE(ai->MoveToNode(road[3], 1));
    EXPECT_FALSE(ai->MoveToNode(road[1], 2));
    EXPECT_EQ(ai->targetNode.get(), road[3]);
    EXPECT_TRUE(ai->MoveToNode(road[2], 1));  // the holder may change its target
    ai->StopCustomAI(2);                      // not the holder: nothing
    EXPECT_TRUE(ai->customAI);
    ai->StopCustomAI(1);
    EXPECT_FALSE(ai->customAI);
    EXPECT_TRUE(ai->MoveToNode(road[3], 2));

    int reached = 0;
    ai->NodeReached.Subscribe([&] { ++reached; });
    for (int i = 0; i < 60 * 9 && ai->customAI; ++i) Step();
    // Half a second more shows that arrival is reported once and not again on later frames.
    Step(30);
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(ai->customAI);
    EXPECT_TRUE(ai->NodeReached.empty());
    EXPECT_TRUE(ai->MoveToNode(road[0], 3));  // free again
}

TEST_F(TrafficDriverTest, AClaimForATargetBehindTurnsTheVehicleAround) {
    std::vector<Node*> road = Road(4);
    AIVehicle* ai = MakeVehicle({0, 0, 25}, 0, road[1], road[2], WayMove::Right, "PreviousPoint");
    // One frame is needed first, because the helper does not set nodeComponenet and the turn is
    // checked from a vehicle that already has it.
    Step();
    ASSERT_EQ(ai->nodeComponenet.get(), road[1]);
    EXPECT_TRUE(ai->MoveToNode(road[0], 5));
    // At z = 25 the vehicle was heading for z = 40 while its target is at z = 0. Turning swaps the
    // lane side, makes the node behind the next one, and makes the node it was heading for the
    // last one.
    EXPECT_EQ(ai->wayMove, WayMove::Left);
    EXPECT_EQ(ai->nextNode.get(), road[0]);
    EXPECT_EQ(ai->lastNode.get(), road[2]);
}

// From the target at x = 30, b is 22 m away while a and c are both about 31 m. Coming from c the
// answer is therefore way 2, and coming from b it is a tie.
TEST_F(TrafficDriverTest, TheIdealWayIsTheExitNearestTheTargetOtherThanTheWayIn) {
    WaysControl* j = MakeJunction("J", {0, 0, 0});
    Node* a = MakeNode("1", {0, 0, 8});
    Node* b = MakeNode("1", {8, 0, 0});
    Node* c = MakeNode("2", {0, 0, -8});
    Node* target = MakeNode("9", {30, 0, 0});
    for (Node* n : {a, b, c}) n->previousNode = n->nextNode = j;
    j->ways = 3;
    j->way1 = a;
    j->way2 = b;
    j->way3 = c;
    Activate();
    AIVehicle* ai = MakeVehicle({0, 0, 0}, 0, j, j, WayMove::Right, "");
    ai->targetNode = target;
    ai->lastNode = c;
    EXPECT_EQ(ai->GetIdealWay(j), 2);
    ai->lastNode = b;
    EXPECT_EQ(ai->GetIdealWay(j), 1);  // a and c tie: the lower number
    // Under a claim RandomWay stops being random and takes the ideal way.
    ai->customAI = true;
    EXPECT_EQ(ai->RandomWay(j, j), a);
    j->ways = 1;
    EXPECT_EQ(ai->GetIdealWay(j), 1);
}

TEST_F(TrafficDriverTest, TheLaneOffsetIsDrawnPerRoadKind) {
    Node* wide = MakeNode("1", {0, 0, 0});
    Node* narrow = MakeNode("2", {0, 0, 10});
    wide->widthDistance = 4;
    narrow->widthDistance = 1;
    Activate();
    AIVehicle* ai = MakeVehicle({0, 0, 0}, 0, nullptr, nullptr, WayMove::Right, "");
    bool left = false;
    ai->oneWay = true;
    for (int i = 0; i < 50; ++i) {
        // Clearing the remembered road width makes the next call see a changed road and draw
        // again.
        ai->maxWidthDistance = 0;
        ai->widthDistanceRefrash(wide, false);
        EXPECT_LE(std::abs(ai->widthDistance), 4.0f);
        left |= ai->widthDistance < 0;
    }
    EXPECT_TRUE(left);  // one-way roads use both sides
    ai->oneWay = false;
    for (int i = 0; i < 50; ++i) {
        // Passing true forces a draw although the width is unchanged. A two-way road keeps the
        // offset positive and at least 1.5.
        ai->widthDistanceRefrash(wide, true);
        EXPECT_GE(ai->widthDistance, 1.5f);
        EXPECT_LE(ai->widthDistance, 4.0f);
    }
    const float kept = ai->widthDistance;
    ai->widthDistanceRefrash(wide, false);
    EXPECT_EQ(ai->widthDistance, kept);  // same road: no new draw
    // A width of 1 is below the smallest offset, so both the offset and the remembered width
    // become 1.5.
    ai->widthDistanceRefrash(narrow, false);
    EXPECT_EQ(ai->widthDistance, 1.5f);
    EXPECT_EQ(ai->maxWidthDistance, 1.5f);
    // No draw can give 7 here, so it survives only if nothing is drawn. Comparing the raw width 1
    // with the remembered 1.5 would look like a new road every time.
    ai->widthDistance = 7;
    ai->widthDistanceRefrash(narrow, false);  // a narrow road does not draw again each frame
    EXPECT_EQ(ai->widthDistance, 7);
}

TEST_F(TrafficDriverTest, TheDriverRunsOnlyForVehiclesThatTrafficDroveAtTheirFirstFrame) {
    oc::Object* o = world().CreateObject("Parked");
    auto* ai = o->AddComponent<AIVehicle>();
    std::vector<VehicleStatus> seen;
    ai->StatusChanged.Subscribe([&](VehicleStatus s) { seen.push_back(s); });
    Step();
    EXPECT_FALSE(ai->AIActive);
    // The first frame has already passed without traffic status, so this changes the status and
    // raises one event but does not start the driver.
    ai->setVehicleStatus(VehicleStatus::AI);
    Step(10);
    EXPECT_EQ(ai->AIAccel, 0);
    EXPECT_EQ(seen, (std::vector<VehicleStatus>{VehicleStatus::AI}));
    EXPECT_EQ(ai->player.get(), playerMarker_);
}

}  // namespace
