/*
 * Runs a junction's light phases and passes them on to its exits and lamps. OnStart lines the
 * exits up with the bits of the phase masks; each frame OnUpdate measures the player's distance,
 * lets RunPhases count the timers, then lets SwitchLights refresh the lamps. ApplyLights is the
 * link between the two: it writes the exits' modes and resets lightsSeen_, so the lamps are shown
 * again in the same frame. TrafficWaitTimer doubles as the amber flag: any value other than
 * kAmberSeconds means amber.
 */
#include "game/vehicles/WaysControl.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/vehicles/TrafficLight.h"

OC_REGISTER_COMPONENT(WaysControl)

void WaysControl::DeclareFields(oc::Fields<WaysControl>& f) {
    f.AddBase<Node>();
    f.Add("ways", &WaysControl::ways);
    f.Add("TCActive", &WaysControl::TCActive);
    f.Add("TrafficNumber", &WaysControl::TrafficNumber);
    f.Add("trafficNumbers", &WaysControl::trafficNumbers);
    f.Add("TrafficTime", &WaysControl::TrafficTime);
    f.Add("TrafficWays", &WaysControl::TrafficWays);
    f.Add("way1", &WaysControl::way1);
    f.Add("way2", &WaysControl::way2);
    f.Add("way3", &WaysControl::way3);
    f.Add("way4", &WaysControl::way4);
    f.Add("way1Mode", &WaysControl::way1Mode);
    f.Add("way2Mode", &WaysControl::way2Mode);
    f.Add("way3Mode", &WaysControl::way3Mode);
    f.Add("way4Mode", &WaysControl::way4Mode);
    f.Add("wayTrafficMode", &WaysControl::wayTrafficMode);
    f.Add("TrafficTimer", &WaysControl::TrafficTimer);
    f.Add("TrafficWaitTimer", &WaysControl::TrafficWaitTimer);
    f.Add("stopDistance", &WaysControl::stopDistance);
    f.Add("waysConnected", &WaysControl::waysConnected);
}

Node* WaysControl::way(int k) const {
    switch (k) {
        case 1: return way1.get();
        case 2: return way2.get();
        case 3: return way3.get();
        case 4: return way4.get();
        default: return nullptr;
    }
}

int WaysControl::wayMode(int k) const {
    switch (k) {
        case 1: return way1Mode;
        case 2: return way2Mode;
        case 3: return way3Mode;
        case 4: return way4Mode;
        default: return 0;
    }
}

// A junction has no neighbours of its own to check: it marks its exits' roads instead.
void WaysControl::OnCreate() {
    isWayControl = true;
    // The second bound keeps k within way1 to way4 even when ways is set higher; an exit without a
    // node is skipped.
    for (int k = 1; k <= ways && k <= 4; ++k)
        if (Node* exit = way(k)) exit->mode = wayMode(k) == 1 ? "TwoWay" : "OnWay";
}

void WaysControl::OnStart() {
    // Exit k belongs at index k - 1, the bit ApplyLights tests for it. An unset exit leaves the
    // entry that was already in the list.
    if (waysConnected.size() < 4) waysConnected.resize(4);
    for (int k = 1; k <= 4; ++k)
        if (Node* exit = way(k)) waysConnected[static_cast<std::size_t>(k - 1)] = exit;
    // A full wait timer means "not amber", so it has to be set before ApplyLights reads it.
    TrafficWaitTimer = kAmberSeconds;
    if (TCActive) {
        TrafficTimer = TrafficTime;
        ApplyLights();
    }
}

void WaysControl::OnUpdate() {
    if (!TCActive && lights_.empty()) return;
    if (!player_) player_ = TrafficPlayer();
    const oc::Object* player = player_.get();
    const oc::Vec3 centre = transform().position();
    // Without a player the distance comes out as 0, which is why the phase test below also asks
    // for a player.
    const oc::Vec3 at = player ? player->transform().position() : centre;
    const float distance = glm::distance(at, centre);
    if (TCActive && player && !(distance > kLightsRange)) RunPhases();
    if (!lights_.empty()) SwitchLights(player ? &at : nullptr, centre, distance);
}

void WaysControl::RunPhases() {
    const float dt = static_cast<float>(engine().time().deltaTime());
    TrafficTimer = oc::MoveTowards(TrafficTimer, 0, dt);
    // Green runs out first, then amber starts counting in the same frame. With TrafficWays 2,
    // phase 1 is followed by 2; at 2 the number drops to 0 and is raised to 1 again.
    if (TrafficTimer == 0) {
        TrafficWaitTimer = oc::MoveTowards(TrafficWaitTimer, 0, dt);
        if (TrafficWaitTimer == 0) {
            if (TrafficNumber >= TrafficWays) TrafficNumber = 0;
            ++TrafficNumber;
            TrafficTimer = TrafficTime;
            TrafficWaitTimer = kAmberSeconds;
        }
    }
    // The junction alone writes its exits' modes: they change only with the phase.
    if (TrafficNumber != appliedNumber_ || (TrafficWaitTimer != kAmberSeconds) != appliedAmber_) ApplyLights();
}

void WaysControl::ApplyLights() {
    LightsChanged();
    appliedNumber_ = TrafficNumber;
    appliedAmber_ = TrafficWaitTimer != kAmberSeconds;
    // The cap keeps the shift below the width of the mask. An empty wayTrafficMode gives 0 bits,
    // and then no exit is written.
    const std::size_t bits = std::min<std::size_t>(wayTrafficMode.size(), 31);
    for (std::size_t i = 0; i < trafficNumbers.size(); ++i)
        for (std::size_t j = 0; j < bits && j < waysConnected.size(); ++j) {
            // With masks {5, 10}, 5 has bits 0 and 2 (exits 1 and 3) and 10 has bits 1 and 3
            // (exits 2 and 4). At TrafficNumber 1 the first pair gets Go and the second Stop;
            // during amber all four get Wait.
            if (!((static_cast<unsigned>(trafficNumbers[i]) >> j) & 1u)) continue;
            Node* n = waysConnected[j].get();
            if (!n) continue;
            if (TrafficWaitTimer != kAmberSeconds)
                n->trafficMode = TrafficMode::Wait;
            else
                n->trafficMode = static_cast<int>(i) == TrafficNumber - 1 ? TrafficMode::Go : TrafficMode::Stop;
            n->trafficNode = true;
        }
}

WaysControl* WaysControl::Controlling(const Node& node) {
    auto lists = [&node](const Node* n) {
        const auto* j = dynamic_cast<const WaysControl*>(n);
        for (int k = 1; j && k <= 4; ++k)
            if (j->way(k) == &node) return true;
        return false;
    };
    Node* next = node.nextNode.get();
    Node* previous = node.previousNode.get();
    // When both neighbours are the same junction it counts once, through next. Equal flags then
    // mean no junction or two different ones.
    const bool byNext = lists(next), byPrevious = lists(previous) && previous != next;
    if (byNext == byPrevious) return nullptr;
    return static_cast<WaysControl*>(byNext ? next : previous);
}

void WaysControl::AddLight(TrafficLight& light) {
    lights_.push_back(Lamp{&light, &light.transform()});
    // Marks the reach as out of date, so the next SwitchLights measures it again with this lamp
    // included.
    reachVersion_ = ~0ull;
}

void WaysControl::RemoveLight(TrafficLight& light) {
    std::erase_if(lights_, [&light](const Lamp& l) { return l.light == &light; });
    reachVersion_ = ~0ull;
}

void WaysControl::SwitchLights(const oc::Vec3* player, const oc::Vec3& centre, float distance) {
    // Transform versions show whether the junction or a lamp has moved; the distances are measured
    // again only then.
    bool moved = transform().version() != reachVersion_;
    for (const Lamp& l : lights_) moved = moved || l.transform->version() != l.version;
    if (moved) {
        lightsReach_ = 0;
        for (Lamp& l : lights_) {
            lightsReach_ = std::max(lightsReach_, glm::distance(centre, l.light->position()));
            l.version = l.transform->version();
        }
        reachVersion_ = transform().version();
        LightsChanged();
    }
    // A metre to spare covers the rounding of the lamps' own distance tests.
    LightsSeen seen = LightsSeen::Unknown;
    // A lamp is at most lightsReach_ from the centre, so with a reach of 20 m and the player 100 m
    // away every lamp is 80 to 120 m from the player. If the whole span falls on one side of
    // kShowRange, one test settles all the lamps; otherwise seen stays Unknown and each lamp is
    // shown every frame.
    if (!player || distance - lightsReach_ > TrafficLight::kShowRange + 1) seen = LightsSeen::AllFar;
    else if (distance + lightsReach_ < TrafficLight::kShowRange - 1) seen = LightsSeen::AllNear;
    // Every lamp on the same side of its range as last frame and the phase unchanged: each
    // shows what it showed.
    if (seen != LightsSeen::Unknown && seen == lightsSeen_) return;
    lightsSeen_ = seen;
    for (const Lamp& l : lights_)
        if (l.light->isActiveAndEnabled()) l.light->Show(player);
}
