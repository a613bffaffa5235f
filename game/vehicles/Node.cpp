#include "game/vehicles/Node.h"

OC_REGISTER_COMPONENT(Node)

void Node::DeclareFields(oc::Fields<Node>& f) {
    f.Add("previousNode", &Node::previousNode);
    f.Add("nextNode", &Node::nextNode);
    f.Add("widthDistance", &Node::widthDistance);
    f.Add("nodeColor", &Node::nodeColor);
    f.Add("trafficMode", &Node::trafficMode);
    f.Add("nodeState", &Node::nodeState);
    f.Add("mode", &Node::mode);
    f.Add("parentPath", &Node::parentPath);
    f.Add("firistNode", &Node::firistNode);
    f.Add("lastNode", &Node::lastNode);
    f.Add("trafficNode", &Node::trafficNode);
    f.Add("isWayControl", &Node::isWayControl);
}
