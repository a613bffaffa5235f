#pragma once
// One street light post: red, yellow, green and pedestrian lamps and a stop barrier in the road
// that the traffic's rays run into.

#include <string_view>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class GenTrafficLight : public oc::Component {
    OC_COMPONENT(GenTrafficLight)
public:
    oc::Ref<oc::Object> Green, Yellow, Red, Pedestrians;
    oc::Ref<oc::Object> StopCollider;

    static void DeclareFields(oc::Fields<GenTrafficLight>& f);

    // s is one character: "1" red, "2" yellow, "3" green, "4" pedestrians. The barrier stands
    // on red and on the pedestrian light. Any other text turns every lamp and the barrier off.
    void SetStatus(std::string_view s);
};
