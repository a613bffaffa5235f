#pragma once
// Money lying in the city or dropped by an enemy.

#include "game/core/ExtraCollectible.h"

class MoneyCollectible : public ExtraCollectible {
    OC_COMPONENT(MoneyCollectible)
public:
    int amount = 50;

    static void DeclareFields(oc::Fields<MoneyCollectible>& f) {
        f.AddBase<ExtraCollectible>();
        f.Add("amount", &MoneyCollectible::amount);
    }
    void Active(oc::Object* player) override;
};
