#pragma once
// A point of the road network. Vehicles follow nextNode links on the right lane side and
// previousNode links on the left; the spawner places traffic at nodes (each carries a
// collider on the "RoadNode" layer). A junction (WaysControl) is a node too.
//
// At creation a node reports a missing neighbour with one error line naming its road, and
// records whether its next node is a junction (nodeState "NextPoint") or not
// ("PreviousPoint"): a vehicle whose direction state differs from the node's is driving
// toward the junction that controls the node, and obeys its light.

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

enum class TrafficMode : int { Go = 1, Wait = 2, Stop = 3 };
enum class WayMove : int { Center = 1, Right = 2, Left = 3 };

class Node : public oc::Component {
    OC_COMPONENT(Node)
public:
    oc::Ref<Node> previousNode, nextNode;
    float widthDistance = 5;  // metres: half-width for lane offsets at this node
    oc::Color nodeColor{0, 1, 0, 1};
    TrafficMode trafficMode = TrafficMode::Go;
    std::string nodeState;     // "NextPoint" when the next node is a junction, else "PreviousPoint"
    std::string mode = "OneWay";  // "TwoWay" or "OnWay" once a junction marks the road
    std::string parentPath;    // the road's name, for error messages
    bool firistNode = false, lastNode = false;
    bool trafficNode = false;  // a junction has controlled this node
    bool isWayControl = false; // junction nodes

    static void DeclareFields(oc::Fields<Node>& f);

    void OnCreate() override;

    // True for junctions, whether or not their own creation has run yet.
    virtual bool IsJunction() const { return isWayControl; }

    // The object traffic measures player distances to: the one the population names
    // (VehicleEvents::trafficPlayer), else the stage's player; null when neither exists.
    static oc::Object* TrafficPlayer();
};
