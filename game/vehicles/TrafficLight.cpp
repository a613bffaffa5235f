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
    if (!player_) player_ = Node::TrafficPlayer();
    const oc::Object* player = player_.get();
    const Node* node = nodeComponent.get();
    const bool near = player && node &&
                      glm::distance(player->transform().position(), transform().position()) <= kShowRange;
    const TrafficMode m = near ? node->trafficMode : TrafficMode{0};
    // Only this light switches its lamps: nothing to do while what it shows stays the same.
    if (static_cast<int>(m) == shown_) return;
    shown_ = static_cast<int>(m);
    Show(greenLight, m == TrafficMode::Go);
    Show(yellowLight, m == TrafficMode::Wait);
    Show(redLight, m == TrafficMode::Stop);
}
