#pragma once
// A kill zone: hands its fixed damage record to whatever enters the volume (as a trigger) or
// hits it (as a solid), when that object or one of its parents can take damage. Other
// trigger volumes that reach into it (detection spheres) are not bodies and are ignored.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "platform/character/DamageRecord.h"

class DeathTrigger : public oc::Component {
    OC_COMPONENT(DeathTrigger)
public:
    oc::DamageRecord damage;

    static void DeclareFields(oc::Fields<DeathTrigger>& f) { f.Add("damage", &DeathTrigger::damage); }

    void OnTriggerEnter(oc::Collider& other) override;
    void OnCollisionEnter(const oc::Collision& collision) override;

private:
    void Hit(oc::Object& other);
};
