#pragma once
// Runs actions after a delay of game time. The actions end with this component's object.

#include <functional>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

class DelayedAction : public oc::Component {
    OC_COMPONENT(DelayedAction)
public:
    // Invokes action after delay seconds of game time (scaled by the time scale).
    void Enqueue(float delay, std::function<void()> action);

private:
    oc::Routine Run(float delay, std::function<void()> action);
};
