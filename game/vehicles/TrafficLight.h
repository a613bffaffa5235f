#pragma once
// The lamps beside one lane: red, yellow and green objects showing the trafficMode of the
// lane's node (Go green, Wait yellow, Stop red). All three are off while the player is more
// than 200 m away, or when the lane has no node.

#include <cstdint>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/vehicles/Node.h"

class TrafficLight : public oc::Component {
    OC_COMPONENT(TrafficLight)
public:
    static constexpr float kShowRange = 200;  // metres from the player

    oc::Ref<oc::Object> currentNode;  // the lane's node object
    oc::Ref<oc::Object> redLight, yellowLight, greenLight;
    oc::Ref<Node> nodeComponent;      // found at start

    static void DeclareFields(oc::Fields<TrafficLight>& f);

    void OnStart() override;
    void OnUpdate() override;

private:
    oc::Ref<oc::Object> player_;
    int shown_ = -1;  // the mode the lamps show (-1: not set yet)
    oc::Vec3 position_{0};
    std::uint64_t positionVersion_ = ~0ull;  // the transform version position_ was read at
};
