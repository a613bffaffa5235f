#pragma once
// A junction of the road network: a node with up to four exits (way1 … way4, the first node of
// each road leaving it) and, when TCActive, traffic-light phases over them.
//
// Phases: trafficNumbers holds one bit mask per phase (bit j = exit j + 1 belongs to it);
// TrafficNumber, counted from 1, is the phase that is green. A green phase lasts TrafficTime
// seconds of game time, then every controlled exit shows Wait for 3 s, then the next phase turns
// green. The lights set the exits' trafficMode; an exit listed in several phases ends with the
// value of the last phase listed. Junctions farther than 300 m from the player hold their state.
//
// Exit node names matter to the traffic driver: an exit named "1" is the start of its road and
// is followed along nextNode links, any higher number along previousNode links.

#include <cstdint>
#include <string>
#include <vector>

#include "game/vehicles/Node.h"

class TrafficLight;

class WaysControl : public Node {
    OC_COMPONENT(WaysControl)
public:
    static constexpr float kAmberSeconds = 3;
    static constexpr float kLightsRange = 300;  // metres from the player

    int ways = 4;  // number of exits, 1 to 4
    bool TCActive = false;
    int TrafficNumber = 1;
    std::vector<int> trafficNumbers;
    float TrafficTime = 10;  // seconds of green
    int TrafficWays = 1;     // number of phases
    oc::Ref<Node> way1, way2, way3, way4;
    int way1Mode = 1, way2Mode = 1, way3Mode = 1, way4Mode = 1;  // 1 two-way road, 0 one-way
    std::vector<std::string> wayTrafficMode;  // its length is the number of way bits examined
    float TrafficTimer = 0, TrafficWaitTimer = 0;
    float stopDistance = 0;
    std::vector<oc::Ref<Node>> waysConnected;

    static void DeclareFields(oc::Fields<WaysControl>& f);

    bool IsJunction() const override { return true; }
    // Exit k (1 to 4) and its mode field; null / 0 outside that range.
    Node* way(int k) const;
    int wayMode(int k) const;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    // Writes the current phase (or the amber period) to the exits; each frame does so only
    // when the phase has changed since.
    void ApplyLights();

    // The junction among node's neighbours that has it as an exit; null when none does, or
    // when both do (then neither alone decides its mode).
    static WaysControl* Controlling(const Node& node);
    // The lamps that show its exits join at their start and leave when destroyed. Each frame
    // the junction switches them only when its phase has changed, the player has come within
    // a lamp's range or left it, or a lamp was paused, resumed or moved.
    void AddLight(TrafficLight& light);
    void RemoveLight(TrafficLight& light);
    void LightsChanged() { lightsSeen_ = LightsSeen::Unknown; }

private:
    // Whether every lamp was out of the player's range, every lamp within it, or neither.
    enum class LightsSeen { Unknown, AllFar, AllNear };
    // Advances the phases (while the player is within kLightsRange).
    void RunPhases();
    // player: its position, null when there is none; distance: from it to centre, ours.
    void SwitchLights(const oc::Vec3* player, const oc::Vec3& centre, float distance);

    // A lamp with its transform and the version of it its place in lightsReach_ is for: the
    // junction sees a lamp move from the transform alone, without reading the lamp.
    struct Lamp {
        TrafficLight* light;
        const oc::Transform* transform;
        std::uint64_t version = ~0ull;
    };

    oc::Ref<oc::Object> player_;
    std::vector<Lamp> lights_;
    float lightsReach_ = 0;  // metres from the junction to its farthest lamp
    std::uint64_t reachVersion_ = ~0ull;  // the junction's transform version lightsReach_ is for
    LightsSeen lightsSeen_ = LightsSeen::Unknown;
    // The phase the exits show since the last ApplyLights (none yet: -1).
    int appliedNumber_ = -1;
    bool appliedAmber_ = false;
};
