/*
 * Loads the generated city and checks its road network as a whole: how junctions and road nodes
 * are linked, whether a driven vehicle can follow those links, and whether a junction's lamps
 * change. SetUp builds the city first and then adds a registry whose player is a plain marker,
 * which keeps the lights near it running. The driving test watches currentNode change from frame
 * to frame and checks each change against the links of the nodes involved.
 */
#include <set>

#include <gtest/gtest.h>

#include "TrafficFixture.h"
#include "content/city/CityDescription.h"
#include "content/city/CityGenerator.h"
#include "engine/assets/Assets.h"
#include "engine/scenes/SceneManager.h"
#include "game/vehicles/TrafficLight.h"
#include "support/ContentConfig.h"

namespace {

// The generated city with a population registry whose player is a marker in a block near the
// middle, so that every junction runs its lights.
struct TrafficCityTest : ::testing::Test {
    oc::Engine engine{oc::test::ContentConfig()};
    const city::CityDescription* description = nullptr;
    void SetUp() override {
        engine.scenes().LoadScene("City");
        // The scene is built during this step, so the registry and marker below are added to the
        // finished city.
        engine.Step(1.0 / 30);
        auto* registry = engine.world().CreateObject("Population")->AddComponent<AIContoller>();
        oc::Object* marker = engine.world().CreateObject("PlayerMarker");
        marker->transform().SetPosition({-26, 0, -26});
        registry->player = marker;
        engine.Step(1.0 / 30);
        auto* gen = engine.world().FindObjectOfType<city::CityGenerator>();
        ASSERT_NE(gen, nullptr);
        description = gen->description;
    }
    // Finds junctions as well, since WaysControl is a kind of Node; callers cast the result when
    // they need one. A path that does not exist gives null.
    Node* NodeAt(const std::string& path) {
        oc::Object* o = engine.world().Find(path);
        return o ? o->GetComponent<Node>() : nullptr;
    }
    // Metres from p to the nearest street's kerb-to-kerb strip; 0 on a street.
    float OffStreet(const oc::Vec3& p) const {
        const city::CityDescription& d = *description;
        float best = 1e9f;
        // A row of n blocks is bounded by n + 1 streets, hence the inclusive limit here and in the
        // loop below.
        for (int i = 0; i <= d.blocksX; ++i)
            best = std::min(best, std::abs(p.x - d.StreetCentre(i, d.blocksX)));
        for (int j = 0; j <= d.blocksZ; ++j)
            best = std::min(best, std::abs(p.z - d.StreetCentre(j, d.blocksZ)));
        // With a street 12 m wide, a point 9 m from the nearest centre line is 9 - 6 = 3 m off the
        // street, and one 4 m away gives 0.
        return std::max(0.0f, best - d.streetWidth * 0.5f);
    }
};

TEST_F(TrafficCityTest, TheNetworkLinksEveryRoadToTheCrossingsAtItsEnds) {
    auto* j = dynamic_cast<WaysControl*>(NodeAt("City/Junctions/Junction2_3"));
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->ways, 4);
    EXPECT_TRUE(j->TCActive);
    // Toward +z and +x the exits are the first nodes of their roads, toward -z and -x the last.
    EXPECT_EQ(j->way1->object().name(), "1");
    EXPECT_EQ(j->way2->object().name(), "1");
    // The number of the last node depends on the road's length, so only a number above 1 is
    // required.
    EXPECT_GE(std::stoi(j->way3->object().name()), 2);
    EXPECT_GE(std::stoi(j->way4->object().name()), 2);
    EXPECT_EQ(j->way1->previousNode.get(), j);
    EXPECT_EQ(j->way3->nextNode.get(), j);
    EXPECT_EQ(j->way3->nodeState, "NextPoint");
    EXPECT_EQ(j->way1->nodeState, "PreviousPoint");
    EXPECT_EQ(j->way1->mode, "TwoWay");
    EXPECT_EQ(j->way1->object().layer(), engine.layers().NameToLayer("RoadNode"));
    auto* corner = dynamic_cast<WaysControl*>(NodeAt("City/Junctions/Junction0_0"));
    ASSERT_NE(corner, nullptr);
    // A corner joins two roads, and its lights stay off.
    EXPECT_EQ(corner->ways, 2);
    EXPECT_FALSE(corner->TCActive);
    EXPECT_FALSE(engine.log().Contains("missing on"));
}

TEST_F(TrafficCityTest, AVehicleOnTheNetworkFollowsTheNodesAroundJunctions) {
    Node* start = NodeAt("City/Roads/RoadX2_1/1");
    ASSERT_NE(start, nullptr);
    oc::Object* car = engine.world().CreateObject("AIVehicle");
    car->transform().SetPositionAndRotation(start->transform().position(), start->transform().rotation());
    auto* ai = car->AddComponent<AIVehicle>();
    // Supplies the motion: it turns the driver's throttle, steering and brake into movement, and
    // acts only while the status is AI.
    car->AddComponent<TrafficTestMover>();
    ai->layerMask = {"Vehicle"};
    ai->setVehicleStatus(VehicleStatus::AI);
    ai->currentNode = start;
    ai->nextNode = start->nextNode;
    ai->wayMove = WayMove::Right;
    // Matches the nodeState of a road's first node, in keeping with a start at node 1 heading for
    // its nextNode.
    ai->myStatue = "PreviousPoint";
    // Must come before the shift below, which uses the widthDistance worked out here to move the
    // car from the centre line into its lane.
    ai->widthDistanceRefrash(start, false);
    car->transform().SetPosition(car->transform().position() + car->transform().right() * ai->widthDistance);

    std::set<std::string> roads;
    int junctionsPassed = 0, stops = 0;
    float worstOffStreet = 0;
    Node* previous = start;
    // Set on entering a crossing. The start is a road node, so it holds a value before the first
    // exit is compared with it.
    Node* cameFrom = nullptr;
    // 2700 frames of 1/30 s, or 90 s of driving.
    for (int f = 0; f < 30 * 90; ++f) {
        engine.Step(1.0 / 30);
        worstOffStreet = std::max(worstOffStreet, OffStreet(car->transform().position()));
        // Adds 1 for each frame spent with the stop flag set, so it measures waiting time in
        // frames and not the number of halts.
        stops += ai->trafficStop;
        Node* now = ai->currentNode.get();
        if (now == previous) continue;
        if (auto* j = dynamic_cast<WaysControl*>(now)) {
            // Entered a crossing from the road's end node.
            EXPECT_TRUE(previous->nextNode.get() == j || previous->previousNode.get() == j);
            cameFrom = previous;
        } else if (auto* j = dynamic_cast<WaysControl*>(previous)) {
            // Left it by one of its exits, not by the way in.
            const bool isExit = now == j->way1.get() || now == j->way2.get() || now == j->way3.get() || now == j->way4.get();
            EXPECT_TRUE(isExit) << now->parentPath;
            EXPECT_NE(now, cameFrom);
            ++junctionsPassed;
        } else {
            // Within a road the car may run with or against the node order, so either link is
            // accepted.
            EXPECT_TRUE(previous->nextNode.get() == now || previous->previousNode.get() == now)
                << previous->parentPath << "/" << previous->name() << " -> " << now->parentPath << "/" << now->name();
        }
        roads.insert(now->parentPath);
        previous = now;
    }
    EXPECT_GE(junctionsPassed, 3);
    EXPECT_GE(roads.size(), 6u);
    EXPECT_LT(worstOffStreet, 2.0f) << "the vehicle left the streets";
    // Goes into the test report only; no limit is set on it.
    RecordProperty("stops", stops);
}

TEST_F(TrafficCityTest, TheLampsOfACrossingChangeWithItsPhases) {
    oc::Object* post = engine.world().Find("City/Junctions/Junction2_3/Light1");
    ASSERT_NE(post, nullptr);
    auto* lamp = post->GetComponent<TrafficLight>();
    ASSERT_NE(lamp, nullptr);
    std::set<std::string> shown;
    // 35 s, long enough for this crossing to take the lamp through all three colours.
    for (int f = 0; f < 30 * 35; ++f) {
        engine.Step(1.0 / 30);
        int on = 0;
        for (auto* bulb : {lamp->redLight.get(), lamp->yellowLight.get(), lamp->greenLight.get()})
            if (bulb->activeSelf()) {
                ++on;
                shown.insert(bulb->name());
            }
        // Exactly one bulb per frame also rules out a dark post, so the marker has to stay within
        // the lamp's range.
        ASSERT_EQ(on, 1);
    }
    EXPECT_EQ(shown, (std::set<std::string>{"Red", "Yellow", "Green"}));
}

}  // namespace
