/*
 * Shows a lane's traffic mode on three lamps. OnStart settles for good who drives it: the junction
 * controlling the node, which the light joins, or its own per-frame routine. Both end in Show,
 * which touches the lamps only when the result changes.
 */
#include "game/vehicles/TrafficLight.h"

#include <glm/geometric.hpp>

#include "game/vehicles/WaysControl.h"

OC_REGISTER_COMPONENT(TrafficLight)

void TrafficLight::DeclareFields(oc::Fields<TrafficLight>& f) {
    f.Add("currentNode", &TrafficLight::currentNode);
    f.Add("redLight", &TrafficLight::redLight);
    f.Add("yellowLight", &TrafficLight::yellowLight);
    f.Add("greenLight", &TrafficLight::greenLight);
}

void TrafficLight::OnStart() {
    // Must come first: position() and moved() read through it, and Show may call them as soon as
    // the light is joined or followed.
    self_ = &transform();
    if (currentNode) nodeComponent = currentNode->GetComponent<Node>();
    const Node* node = nodeComponent.get();
    if (WaysControl* j = node ? WaysControl::Controlling(*node) : nullptr) {
        junction_ = j;
        j->AddLight(*this);
    } else {
        alone_ = true;
        follow_ = StartRoutine(FollowAlone());
    }
}

// Before OnStart has run, neither branch applies, so the first activation does nothing here.
void TrafficLight::OnEnable() {
    // Back after a pause: the junction shows it the present again; a light on its own
    // follows again.
    if (WaysControl* j = junction_.get()) j->LightsChanged();
    else if (alone_) follow_ = StartRoutine(FollowAlone());
}

void TrafficLight::OnDisable() {
    // Without this stop, the next OnEnable would add a second following loop.
    if (WaysControl* j = junction_.get()) j->LightsChanged();
    else if (alone_) StopRoutine(follow_);
}

void TrafficLight::OnDestroy() {
    if (WaysControl* j = junction_.get()) j->RemoveLight(*this);
}

oc::Routine TrafficLight::FollowAlone() {
    for (;;) {
        // Looked up again each frame until a player exists, and again once the reference has
        // expired.
        if (!player_) player_ = Node::TrafficPlayer();
        const oc::Object* player = player_.get();
        const oc::Vec3 at = player ? player->transform().position() : oc::Vec3(0);
        Show(player ? &at : nullptr);
        co_await oc::NextFrame();
    }
}

const oc::Vec3& TrafficLight::position() {
    if (moved()) {
        position_ = self_->position();
        positionVersion_ = self_->version();
    }
    return position_;
}

namespace {
void Show(const oc::Ref<oc::Object>& lamp, bool on) {
    if (oc::Object* o = lamp.get(); o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

void TrafficLight::Show(const oc::Vec3* player) {
    const Node* node = nodeComponent.get();
    const bool near = player && node && glm::distance(*player, position()) <= kShowRange;
    // Mode 0 matches none of the three lamps, so all go dark. As shown_ starts at -1, even a first
    // result of 0 is applied.
    const TrafficMode m = near ? node->trafficMode : TrafficMode{0};
    // Only this light switches its lamps: nothing to do while what it shows stays the same.
    if (static_cast<int>(m) == shown_) return;
    shown_ = static_cast<int>(m);
    ::Show(greenLight, m == TrafficMode::Go);
    ::Show(yellowLight, m == TrafficMode::Wait);
    ::Show(redLight, m == TrafficMode::Stop);
}
