#include "game/vehicles/TrafficLight.h"

#include <glm/geometric.hpp>

OC_REGISTER_COMPONENT(TrafficLight)

void TrafficLight::DeclareFields(oc::Fields<TrafficLight>& f) {
    f.Add("currentNode", &TrafficLight::currentNode);
    f.Add("redLight", &TrafficLight::redLight);
    f.Add("yellowLight", &TrafficLight::yellowLight);
    f.Add("greenLight", &TrafficLight::greenLight);
}

void TrafficLight::OnStart() {
    if (currentNode) nodeComponent = currentNode->GetComponent<Node>();
    player_ = Node::TrafficPlayer();
}

namespace {
void Show(const oc::Ref<oc::Object>& lamp, bool on) {
    if (oc::Object* o = lamp.get(); o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

void TrafficLight::OnUpdate() {
    const oc::Object* player = player_.get();
    if (!player) {
        player_ = Node::TrafficPlayer();
        player = player_.get();
    }
    const Node* node = nodeComponent.get();
    // A light stands still: its position is read again only when its transform has changed.
    const oc::Transform& self = transform();
    if (self.version() != positionVersion_) {
        position_ = self.position();
        positionVersion_ = self.version();
    }
    const bool near = player && node && glm::distance(player->transform().position(), position_) <= kShowRange;
    const TrafficMode m = near ? node->trafficMode : TrafficMode{0};
    // Only this light switches its lamps: nothing to do while what it shows stays the same.
    if (static_cast<int>(m) == shown_) return;
    shown_ = static_cast<int>(m);
    Show(greenLight, m == TrafficMode::Go);
    Show(yellowLight, m == TrafficMode::Wait);
    Show(redLight, m == TrafficMode::Stop);
}
