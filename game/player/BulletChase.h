#pragma once
// Steers a homing projectile: when it is fired (enabled) its target is the point the lock-on
// marker hangs under, else the cross-hair's lock while the cross-hair shows, else none.
// Every chaseFrequency seconds of game time while the target exists it turns to the target
// and sends its current speed that way. Without a target it flies straight.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace oc {
class Rigidbody;
}

class BulletChase : public oc::Component {
    OC_COMPONENT(BulletChase)
public:
    float chaseFrequency = 0.1f;  // seconds of game time between turns
    oc::Ref<oc::Object> target;
    oc::Ref<oc::Rigidbody> rBody;

    static void DeclareFields(oc::Fields<BulletChase>& f);

    void OnEnable() override;

    // The current lock: the marker's target, else the cross-hair's, else null.
    static oc::Object* CurrentLock();

private:
    oc::Routine Chase();
    void Steer();
};
