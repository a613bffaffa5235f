#pragma once
// The lamps beside one lane: red, yellow and green objects showing the trafficMode of the
// lane's node (Go green, Wait yellow, Stop red). All three are off while the player is more
// than 200 m away, or when the lane has no node.
//
// A light on an exit of a junction is switched by that junction (it joins it at its start),
// which looks at its lights only when its phase changes or the player nears or leaves them
// (they stop with it); a light on any other lane looks for itself every frame.

#include <cstdint>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "game/vehicles/Node.h"

class WaysControl;

class TrafficLight : public oc::Component {
    OC_COMPONENT(TrafficLight)
public:
    static constexpr float kShowRange = 200;  // metres from the player

    oc::Ref<oc::Object> currentNode;  // the lane's node object
    oc::Ref<oc::Object> redLight, yellowLight, greenLight;
    oc::Ref<Node> nodeComponent;      // found at start

    static void DeclareFields(oc::Fields<TrafficLight>& f);

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Shows the node's mode, or nothing while the player (null: none) is out of range.
    void Show(const oc::Vec3* player);
    // A light stands still: its position is read again only when its transform has changed.
    // (Both only once it has started.)
    bool moved() const { return self_->version() != positionVersion_; }
    const oc::Vec3& position();

private:
    oc::Routine FollowAlone();

    oc::Ref<WaysControl> junction_;  // the junction that switches it, if any
    bool alone_ = false;             // no junction: it follows its node itself
    oc::RoutineHandle follow_;
    oc::Ref<oc::Object> player_;
    int shown_ = -1;  // the mode the lamps show (-1: not set yet)
    const oc::Transform* self_ = nullptr;
    oc::Vec3 position_{0};
    std::uint64_t positionVersion_ = ~0ull;  // the transform version position_ was read at
};
