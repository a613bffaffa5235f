#pragma once
// MeleeAttack: a close-range blow (fists, bats, AI punches). An attack hits every damage
// receiver whose colliders overlap a sphere of radius metres, reach metres in front of the
// character at chest height, once each, at most once per interval seconds.

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace oc {

class MeleeAttack : public Component {
    OC_COMPONENT(MeleeAttack)
public:
    int damage = 20;
    float reach = 1.0f;       // metres in front
    float radius = 0.8f;      // metres
    float height = 1.0f;      // metres above the character's position
    float interval = 0.6f;    // seconds between attacks
    float force = 3;
    bool activeRagdoll = false;
    float senselessTime = 0;
    std::vector<std::string> hitLayers;  // empty: every raycast layer

    Event<int> onAttack;  // receivers hit

    bool IsReady() const;
    // Returns how many receivers were hit; -1 when still recovering from the last attack.
    int Attack();

    void OnCreate() override;

    static void DeclareFields(Fields<MeleeAttack>& f) {
        f.Add("damage", &MeleeAttack::damage);
        f.Add("reach", &MeleeAttack::reach);
        f.Add("radius", &MeleeAttack::radius);
        f.Add("height", &MeleeAttack::height);
        f.Add("interval", &MeleeAttack::interval);
        f.Add("force", &MeleeAttack::force);
        f.Add("activeRagdoll", &MeleeAttack::activeRagdoll);
        f.Add("senselessTime", &MeleeAttack::senselessTime);
        f.Add("hitLayers", &MeleeAttack::hitLayers);
    }

private:
    std::uint32_t mask_ = ~0u;
    double last_ = -1e9;
};

}  // namespace oc
