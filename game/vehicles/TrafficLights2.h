#pragma once
// A crossing of four street light posts that cycles on its own, once a second of game time.
//
// status holds two digits: the first is shown on the north and south posts, the second on the
// east and west posts (1 red, 2 yellow, 3 green, 4 pedestrians). The cycle:
//   13 -(16 s)-> 12 -(3 s)-> 41 -(7 s)-> 31 -(16 s)-> 21 -(3 s)-> 14 -(7 s)-> 13
// so each direction has 16 s of green and 3 s of amber, and while the direction about to turn
// green shows the pedestrian light both directions are held by their barriers.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vehicles/GenTrafficLight.h"

class TrafficLights2 : public oc::Component {
    OC_COMPONENT(TrafficLights2)
public:
    float countTime = 0;  // seconds in the current step
    int step = 0;         // 0 green, 1 amber, 2 pedestrians
    int status = 13;
    oc::Ref<GenTrafficLight> trafficLight_N, trafficLight_S, trafficLight_E, trafficLight_W;

    static void DeclareFields(oc::Fields<TrafficLights2>& f);

    void OnStart() override;

    // One second of the cycle.
    void Advance();
    // Shows status on the four posts.
    void ShowStatus();
};
