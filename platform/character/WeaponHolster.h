#pragma once
// WeaponHolster: draws and hides the held weapons (the weapon draw/hide switch). Hidden
// weapons stay equipped; only their held objects are put away. Drawing shows the equipped
// item's held object again.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/character/Inventory.h"

namespace oc {


class WeaponHolster : public Component {
    OC_COMPONENT(WeaponHolster)
public:
    Ref<Inventory> inventory;  // the same object's when not set
    bool firearmDrawn = true;
    bool meleeDrawn = true;

    Event<bool> onDrawChanged;  // true: drawn

    void DrawWeapon();
    void HideWeapon();
    void ForceHideFirearms();
    void ForceHideMelee();
    // Both kinds at once (death, getting into a vehicle).
    void ForceHideWeapons();

    void OnCreate() override;
    void OnDestroy() override;

    static void DeclareFields(Fields<WeaponHolster>& f) { f.Add("inventory", &WeaponHolster::inventory); }

private:
    void Apply();
    EventToken equipToken_ = 0;
};

}  // namespace oc
