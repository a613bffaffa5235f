#pragma once
// DamageRecord: one blow, as weapons, projectiles, melee, vehicles and kill zones hand it to a
// damage receiver. A plain record, set in content for fixed damage (kill zones).

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace oc {

class Object;

struct DamageRecord {
    int damageValue = 15;           // health points taken (before defence)
    Ref<Object> sender;             // who dealt it; may be null
    Vec3 hitPosition{0, 0, 0};      // world metres
    Vec3 force{0, 0, 0};            // push along the blow; zero for none
    bool ignoreDefence = false;     // skip the receiver's defence
    bool activeRagdoll = false;     // knocks the character down
    float senselessTime = 0;        // seconds a knocked-down character stays down

    static void DeclareFields(Fields<DamageRecord>& f) {
        f.Add("damageValue", &DamageRecord::damageValue);
        f.Add("sender", &DamageRecord::sender);
        f.Add("hitPosition", &DamageRecord::hitPosition);
        f.Add("force", &DamageRecord::force);
        f.Add("ignoreDefence", &DamageRecord::ignoreDefence);
        f.Add("activeRagdoll", &DamageRecord::activeRagdoll);
        f.Add("senselessTime", &DamageRecord::senselessTime);
    }
};

}  // namespace oc
