#pragma once
// ThrowManager: the character's throwables (grenades): which template it throws and how many
// are left. A throw creates a copy of the template at the throw point, sends it forward and
// up at throwSpeed, takes one off the count and raises onThrow with the thrown object.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace oc {

class ThrowManager : public Component {
    OC_COMPONENT(ThrowManager)
public:
    Ref<Object> throwable;    // template ("@Address")
    int amount = 3;
    Ref<Object> throwPoint;   // where throws leave; 1.5 m up and 0.7 m ahead when null
    float throwSpeed = 12;    // metres per second
    float throwUpAngle = 25;  // degrees above the facing direction
    float interval = 0.8f;    // seconds between throws

    Event<Object*> onThrow;

    int currentAmount() const { return amount; }
    void SetThrowable(Object* templ, int count);
    bool CanThrow() const;
    // The throw input; false when nothing is left or too soon after the last throw.
    bool Throw();

    static void DeclareFields(Fields<ThrowManager>& f) {
        f.Add("throwable", &ThrowManager::throwable);
        f.Add("amount", &ThrowManager::amount);
        f.Add("throwPoint", &ThrowManager::throwPoint);
        f.Add("throwSpeed", &ThrowManager::throwSpeed);
        f.Add("throwUpAngle", &ThrowManager::throwUpAngle);
        f.Add("interval", &ThrowManager::interval);
    }

private:
    double last_ = -1e9;
};

}  // namespace oc
