#include "TrafficFixture.h"

namespace {

using NodeTest = TrafficFixture;

TEST_F(NodeTest, ANodeReportsMissingNeighboursByRoadAndName) {
    Node* lonely = MakeNode("7", {0, 0, 0});
    lonely->parentPath = "Harbour Road";
    Activate();
    EXPECT_TRUE(engine_.log().Contains("previousNode is missing on : Harbour Road Node 7"));
    EXPECT_TRUE(engine_.log().Contains("NextNode is missing on : Harbour Road Node 7"));
}

TEST_F(NodeTest, ANodeBeforeAJunctionIsANextPointAndOthersArePreviousPoints) {
    // The junction is created after the nodes and its own creation has not marked it yet.
    Node* a = MakeNode("1", {0, 0, 0});
    Node* b = MakeNode("2", {0, 0, 10});
    WaysControl* j = MakeJunction("J", {0, 0, 20});
    a->previousNode = j;
    a->nextNode = b;
    b->previousNode = a;
    b->nextNode = j;
    j->ways = 1;
    j->way1 = b;
    j->way1Mode = 0;
    Activate();
    EXPECT_EQ(a->nodeState, "PreviousPoint");
    EXPECT_EQ(b->nodeState, "NextPoint");
    EXPECT_FALSE(engine_.log().Contains("missing on"));
    // The junction marks its exit's road and itself, and reports nothing of its own.
    EXPECT_TRUE(j->isWayControl);
    EXPECT_EQ(b->mode, "OnWay");
    EXPECT_EQ(a->mode, "OneWay");
}

}  // namespace
