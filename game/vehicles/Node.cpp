/*
 * Checks a road point's links once at creation and derives nodeState from the next one. It also
 * finds the player for traffic, asking the population first and the stage second.
 */
#include "game/vehicles/Node.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/IStagePlayer.h"
#include "game/vehicles/VehicleEvents.h"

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

void Node::OnCreate() {
    if (!previousNode) oc::Log::Error("previousNode is missing on : {} Node {}", parentPath, name());
    // IsJunction is virtual, so the answer does not depend on which node is created first. Without
    // a next node, nodeState keeps the value it had.
    if (nextNode)
        nodeState = nextNode->IsJunction() ? "NextPoint" : "PreviousPoint";
    else
        oc::Log::Error("NextNode is missing on : {} Node {}", parentPath, name());
}

oc::Object* Node::TrafficPlayer() {
    // The function may be unset or may return null; both cases fall through to the stage.
    if (const auto& fromPopulation = VehicleEvents::Get().trafficPlayer)
        if (oc::Object* p = fromPopulation()) return p;
    if (ExtraStageManager::HaveInstance())
        if (IStagePlayer* p = ExtraStageManager::Instance()->player.get())
            if (auto* c = dynamic_cast<oc::Component*>(p)) return &c->object();
    return nullptr;
}
