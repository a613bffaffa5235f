/*
 * Declares a pick-up whose heal amount is a whole number of health points, 50 unless the loaded
 * field sets another value.
 */
#pragma once
// A first-aid pick-up: health for the player.

#include "game/core/ExtraCollectible.h"

class HealingCollectible : public ExtraCollectible {
    OC_COMPONENT(HealingCollectible)
public:
    int amount = 50;

    static void DeclareFields(oc::Fields<HealingCollectible>& f) {
        f.AddBase<ExtraCollectible>();
        f.Add("amount", &HealingCollectible::amount);
    }
    void Active(oc::Object* player) override;
};
