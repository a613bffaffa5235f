/*
 * Runs three linked pieces on simulated time and checks what they show. A junction turns its phase
 * masks into a TrafficMode on each exit node, and a lamp post reads the mode of its currentNode
 * and lights one bulb, or none when the player is far from the post. Nodes are linked first and
 * activated afterwards, because a junction marks its exits on creation. The street-light tests use
 * a separate crossing that holds a two-digit status and hands one digit to each pair of posts.
 */
#include "TrafficFixture.h"

#include "game/vehicles/GenTrafficLight.h"
#include "game/vehicles/TrafficLight.h"
#include "game/vehicles/TrafficLights2.h"

namespace {

// A four-exit crossing at the origin with the player next to it. Phase masks: exit 1 in the
// first phase, exit 2 in both, exit 3 in the second, exit 4 in none.
struct JunctionLightsTest : TrafficFixture {
    WaysControl* j = nullptr;
    // Index k is way k + 1 of the junction and bit k of a phase mask.
    Node* exits[4] = {};
    void SetUp() override {
        j = MakeJunction("Crossing", {0, 0, 0});
        const oc::Vec3 at[4] = {{0, 0, 8}, {8, 0, 0}, {0, 0, -8}, {-8, 0, 0}};
        for (int k = 0; k < 4; ++k) {
            exits[k] = MakeNode(std::to_string(k + 1), at[k]);
            // Each exit is a road of a single node, so both of its links lead back to the crossing
            // and neither is left empty for the node's creation check to report.
            exits[k]->previousNode = j;
            exits[k]->nextNode = j;
        }
        j->way1 = exits[0];
        j->way2 = exits[1];
        j->way3 = exits[2];
        j->way4 = exits[3];
        // Only this mode field is changed; the other three keep their defaults, which gives the
        // creation test one exit of each kind to compare.
        j->way2Mode = 0;
        j->TCActive = true;
        j->TrafficTime = 5;
        j->TrafficWays = 2;
        // Bit 0 is exit 1: 0b0011 holds exits 1 and 2, 0b0110 holds exits 2 and 3, and bit 3 is
        // set in neither.
        j->trafficNumbers = {0b0011, 0b0110};
        j->wayTrafficMode = {"a", "b", "c", "d"};
        // About 14 m from the junction, near enough for both the phases and the lamps to run until
        // a test moves the marker.
        playerMarker_->transform().SetPosition({10, 0, 10});
        // The links, masks and times above must be in place by now, since the creation code that
        // reads them runs here.
        Activate();
        Step();
    }
    std::vector<TrafficMode> Modes() const {
        return {exits[0]->trafficMode, exits[1]->trafficMode, exits[2]->trafficMode, exits[3]->trafficMode};
    }
    // A lamp post showing node, with its red, yellow and green bulbs.
    struct Lamp {
        oc::Object* post;
        oc::Object* bulbs[3];
        // Reads each bulb's own flag, not whether its post is active, so a paused post still
        // reports the bulb it last lit.
        std::vector<bool> shown() const { return {bulbs[0]->activeSelf(), bulbs[1]->activeSelf(), bulbs[2]->activeSelf()}; }
    };
    // The post is created active, unlike the nodes, so the node and bulbs have to be assigned
    // before the next Step. The bulbs are children of the post and move with it.
    Lamp MakeLamp(Node& node, oc::Vec3 at = {0, 0, 0}) {
        Lamp l{world().CreateObject("Post"), {}};
        l.post->transform().SetPosition(at);
        auto* lamp = l.post->AddComponent<TrafficLight>();
        lamp->currentNode = &node.object();
        const char* names[3] = {"Red", "Yellow", "Green"};
        for (int k = 0; k < 3; ++k) l.bulbs[k] = world().CreateObject(names[k], &l.post->transform());
        lamp->redLight = l.bulbs[0];
        lamp->yellowLight = l.bulbs[1];
        lamp->greenLight = l.bulbs[2];
        return l;
    }
};

using M = TrafficMode;

TEST_F(JunctionLightsTest, CreationMarksTheExitRoadsByTheirModeFields) {
    EXPECT_EQ(exits[0]->mode, "TwoWay");
    EXPECT_EQ(exits[1]->mode, "OnWay");
    EXPECT_TRUE(exits[0]->trafficNode);
    EXPECT_FALSE(exits[3]->trafficNode);  // in no phase: never controlled
}

TEST_F(JunctionLightsTest, AWayInTwoPhasesIsGreenOnlyInTheLaterPhaseAndPhasesWrapAround) {
    // Exit 2 has its bit in the first mask too but stays red, because its green is left to the
    // second phase. Exit 4 is in no mask and keeps Go throughout.
    EXPECT_EQ(Modes(), (std::vector<M>{M::Go, M::Stop, M::Stop, M::Go}));
    // TrafficTime is 5, so at 4.5 s the first green still runs. At 5.5 s it is amber, and at 8.5 s
    // the second phase has begun.
    StepSeconds(4.5);
    EXPECT_EQ(j->TrafficNumber, 1);
    StepSeconds(1);  // green over: the amber period
    // Amber covers every controlled exit, including exit 3, which was red and turns green next.
    EXPECT_EQ(Modes(), (std::vector<M>{M::Wait, M::Wait, M::Wait, M::Go}));
    StepSeconds(3);
    EXPECT_EQ(j->TrafficNumber, 2);
    EXPECT_EQ(Modes(), (std::vector<M>{M::Stop, M::Go, M::Go, M::Go}));
    // One whole phase is 5 s of green and 3 s of amber, so this moves from just inside phase 2 to
    // just inside phase 1.
    StepSeconds(5 + 3);
    EXPECT_EQ(j->TrafficNumber, 1);
    EXPECT_EQ(Modes(), (std::vector<M>{M::Go, M::Stop, M::Stop, M::Go}));
}

TEST_F(JunctionLightsTest, AFarJunctionHoldsItsState) {
    playerMarker_->transform().SetPosition({0, 0, 301});
    StepSeconds(20);
    EXPECT_EQ(j->TrafficNumber, 1);
    EXPECT_EQ(Modes(), (std::vector<M>{M::Go, M::Stop, M::Stop, M::Go}));
}

TEST_F(JunctionLightsTest, LampsShowTheirLaneOnlyWhileThePlayerIsNear) {
    const Lamp lamp = MakeLamp(*exits[1]);
    auto shown = [&] { return lamp.shown(); };
    Step();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));  // exit 2 is red in phase 1
    // Two frames have already run, so 5 s more lands just past the end of the green.
    StepSeconds(5);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    StepSeconds(3);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    // The lamp stands at the origin, so the player is now 201 m from it and no bulb may stay lit.
    playerMarker_->transform().SetPosition({0, 0, 201});
    Step();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
}

TEST_F(JunctionLightsTest, LampsFollowThroughPausesMovesAndOnLanesNoJunctionControls) {
    // The junction switches its exits' lamps; a lamp paused over a phase change, or moved out
    // of range while nothing else changes, shows the present once back or moved.
    const Lamp exit = MakeLamp(*exits[1]);
    Node* plain = MakeNode("plain", {0, 0, 30});
    plain->trafficMode = TrafficMode::Wait;
    // SetUp's Activate let go of its holder object, so this node waits under a new inactive one
    // and needs a call of its own.
    Activate();
    const Lamp lane = MakeLamp(*plain, {0, 0, 30});
    Step();
    EXPECT_EQ(exit.shown(), (std::vector<bool>{true, false, false}));
    // No junction drives this node, so the lamp shows the Wait that was set by hand.
    EXPECT_EQ(lane.shown(), (std::vector<bool>{false, true, false}));
    exit.post->SetActive(false);
    StepSeconds(5);  // the amber period begins
    EXPECT_EQ(exit.shown(), (std::vector<bool>{true, false, false})) << "paused: it holds";
    exit.post->SetActive(true);
    Step();
    EXPECT_EQ(exit.shown(), (std::vector<bool>{false, true, false}));
    exit.post->transform().SetPosition({0, 0, 400});
    lane.post->transform().SetPosition({0, 0, 400});
    Step();
    EXPECT_EQ(exit.shown(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(lane.shown(), (std::vector<bool>{false, false, false}));
    // The player is now 50 m from the posts but 350 m from the junction. Both lamps light again,
    // so their range is measured from the post and not from the junction.
    playerMarker_->transform().SetPosition({0, 0, 350});
    Step();
    EXPECT_EQ(exit.shown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(lane.shown(), (std::vector<bool>{false, true, false}));
}

// Street light posts: four posts with every lamp and a barrier each.
struct StreetLightsTest : TrafficFixture {
    TrafficLights2* crossing = nullptr;
    struct Post {
        GenTrafficLight* light;
        oc::Object *red, *yellow, *green, *walk, *barrier;
    } posts[4];
    void SetUp() override {
        oc::Object* root = world().CreateObject("Crossing");
        crossing = root->AddComponent<TrafficLights2>();
        for (int k = 0; k < 4; ++k) {
            oc::Object* o = world().CreateObject("Post" + std::to_string(k), &root->transform());
            Post& p = posts[k];
            p.light = o->AddComponent<GenTrafficLight>();
            p.light->Red = p.red = world().CreateObject("Red", &o->transform());
            p.light->Yellow = p.yellow = world().CreateObject("Yellow", &o->transform());
            p.light->Green = p.green = world().CreateObject("Green", &o->transform());
            p.light->Pedestrians = p.walk = world().CreateObject("Walk", &o->transform());
            p.light->StopCollider = p.barrier = world().CreateObject("Barrier", &o->transform());
        }
        // The posts are wired in the order N, S, E, W, so indices 0 and 1 share one axis and 2 and
        // 3 the other.
        crossing->trafficLight_N = posts[0].light;
        crossing->trafficLight_S = posts[1].light;
        crossing->trafficLight_E = posts[2].light;
        crossing->trafficLight_W = posts[3].light;
    }
    // What a post shows: the digit of its lamp, 0 for none; a barrier adds 10.
    static int Shown(const Post& p) {
        // The first lit lamp in this order gives the digit. Red with a raised barrier reads 1 + 10
        // = 11, and the pedestrian light behind a barrier reads 14.
        const int lamp = p.red->activeSelf() ? 1 : p.yellow->activeSelf() ? 2 : p.green->activeSelf() ? 3
                         : p.walk->activeSelf() ? 4 : 0;
        return lamp + (p.barrier->activeSelf() ? 10 : 0);
    }
};

TEST_F(StreetLightsTest, APostShowsOneLampAndRaisesItsBarrierOnRedAndPedestrians) {
    const struct {
        const char* status;
        int shown;
    } cases[] = {{"1", 11}, {"2", 2}, {"3", 3}, {"4", 14}, {"", 0}, {"13", 0}};
    // All cases run on the same post, so each status must also clear what the one before it set:
    // going from "1" to "2" has to drop both red and the barrier. "13" is a status of the
    // crossing, not of a post, and lights nothing.
    for (const auto& c : cases) {
        posts[0].light->SetStatus(c.status);
        EXPECT_EQ(Shown(posts[0]), c.shown) << '"' << c.status << '"';
    }
}

TEST_F(StreetLightsTest, TheCrossingCyclesGreenAmberAndPedestrianPhasesOnEachAxis) {
    Step();
    // The starting green may fall on either axis, so both values are accepted and the test then
    // sets its own.
    ASSERT_TRUE(crossing->status == 13 || crossing->status == 31);
    // Drive the cycle a second at a time from 13.
    crossing->status = 13;
    // Assigning status does not touch the posts; this call passes it on. The first digit goes to
    // north and south, the second to east and west, so 13 is red on one axis and green on the
    // other.
    crossing->ShowStatus();
    EXPECT_EQ(Shown(posts[0]), 11);
    EXPECT_EQ(Shown(posts[2]), 3);
    const struct {
        int seconds, status;
    } cycle[] = {{16, 12}, {3, 41}, {7, 31}, {16, 21}, {3, 14}, {7, 13}};
    for (const auto& c : cycle) {
        // Clears the seconds already counted, so each entry is timed from zero. For {16, 12},
        // fifteen calls must leave 13 in place and the sixteenth must give 12.
        crossing->countTime = 0;
        for (int s = 1; s < c.seconds; ++s) crossing->Advance();
        const int before = crossing->status;
        crossing->Advance();
        EXPECT_NE(before, c.status);
        EXPECT_EQ(crossing->status, c.status);
    }
    // 41: north and south show the pedestrian light behind their barriers, east and west red.
    crossing->status = 41;
    crossing->ShowStatus();
    EXPECT_EQ(Shown(posts[1]), 14);
    EXPECT_EQ(Shown(posts[3]), 11);
}

TEST_F(StreetLightsTest, TheCycleRunsOnItsOwnOnceASecond) {
    Step();
    const int first = crossing->status;
    const double start = engine_.time().time();
    while (crossing->status == first && engine_.time().time() - start < 30) Step();
    // The first second comes after a random 0 to 3 s; the green lasts 16 of them.
    const double green = engine_.time().time() - start;
    EXPECT_EQ(crossing->status, first == 13 ? 12 : 21);
    // The sixteenth one-second tick comes 15 s after the first, so even a first tick without delay
    // cannot end the green sooner.
    EXPECT_GE(green, 15.0);
    EXPECT_LE(green, 19.1);
}

}  // namespace
