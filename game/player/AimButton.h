#pragma once
// The aim button shows only while the player holds a weapon with a scope: it follows the
// player's inventory (finish-equip and unequip) from the first frame, hidden until then.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class IWeaponInventory;

class AimButton : public oc::Component {
    OC_COMPONENT(AimButton)
public:
    // Item identifiers of the weapons that have a scope.
    std::vector<int> validItemID{15};

    static void DeclareFields(oc::Fields<AimButton>& f);

    void OnStart() override;
    void OnDestroy() override;

    void OnFinishEquip(int itemId);
    void OnUnequip(int itemId);

private:
    bool IsValid(int itemId) const;
    oc::Ref<IWeaponInventory> inventory_;
    oc::EventToken equipToken_ = 0, unequipToken_ = 0;
};
