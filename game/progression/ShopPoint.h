#pragma once
// A stand-still point in the city that opens the HUD's shop.

#include "game/core/EventPointBase.h"

class ShopPoint : public EventPointBase {
    OC_COMPONENT(ShopPoint)
public:
    static void DeclareFields(oc::Fields<ShopPoint>& f) { f.AddBase<EventPointBase>(); }
    void Active() override;
};
