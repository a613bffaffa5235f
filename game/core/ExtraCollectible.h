#pragma once
// A pick-up (templates labelled "Collectible"). This holds the designer values the registry
// sorts by; picking up, lifetime and the jump of dropped loot join it with the collectibles.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

class ExtraCollectible : public oc::Component {
    OC_COMPONENT(ExtraCollectible)
public:
    enum class DropType : int { Ammo = 0, Common = 1, Premium = 2, Weapon = 3, Healing = 4 };

    float stayAlive = 60;  // seconds a collectible that is not Premium lies before it vanishes
    DropType type = DropType::Common;

    static void DeclareFields(oc::Fields<ExtraCollectible>& f) {
        f.Add("stayAlive", &ExtraCollectible::stayAlive);
        f.Add("dropType", &ExtraCollectible::type);  // "type" names the component in content
    }
};
