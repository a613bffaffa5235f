/*
 * Two flags record whether firearms and melee weapons are drawn, and Apply shows or hides the held
 * object of the item in slot 0 by the flag for its kind. The public methods change the flags
 * first, then call Apply, and raise onDrawChanged only if a flag really changed.
 */
#include "platform/character/WeaponHolster.h"

#include "engine/core/Object.h"
#include "platform/character/Inventory.h"

namespace oc {

OC_REGISTER_COMPONENT(WeaponHolster)

void WeaponHolster::OnCreate() {
    if (!inventory) inventory = GetComponent<Inventory>();
    // A newly equipped weapon comes out drawn.
    if (Inventory* inv = inventory.get())
        equipToken_ = inv->onFinishEquip.Subscribe([this](int) { firearmDrawn = meleeDrawn = true; });
}

void WeaponHolster::OnDestroy() {
    // The subscribed handler captures this, so it must not outlive the component.
    if (Inventory* inv = inventory.get()) inv->onFinishEquip.Unsubscribe(equipToken_);
}

void WeaponHolster::Apply() {
    Inventory* inv = inventory.get();
    // During an equip the object is left alone, though the flags still change.
    if (!inv || inv->isEquipping()) return;
    const int id = inv->EquippedItem(0);
    Object* e = id >= 0 ? inv->GetEquipment(id) : nullptr;
    if (!e) return;
    const ItemInfo* info = inv->itemDatabase ? inv->itemDatabase->Find(id) : nullptr;
    // An item with no database entry follows the firearm flag.
    const bool melee = info && info->kind == ItemKind::Melee;
    e->SetActive(melee ? meleeDrawn : firearmDrawn);
}

void WeaponHolster::DrawWeapon() {
    // Both must be drawn to count as no change: with only melee out, drawing still raises the
    // event.
    const bool was = firearmDrawn && meleeDrawn;
    firearmDrawn = meleeDrawn = true;
    Apply();
    if (!was) onDrawChanged.Raise(true);
}

void WeaponHolster::HideWeapon() {
    const bool was = firearmDrawn || meleeDrawn;
    firearmDrawn = meleeDrawn = false;
    Apply();
    if (was) onDrawChanged.Raise(false);
}

void WeaponHolster::ForceHideFirearms() {
    if (!firearmDrawn) return;
    firearmDrawn = false;
    Apply();
    onDrawChanged.Raise(false);
}

void WeaponHolster::ForceHideMelee() {
    if (!meleeDrawn) return;
    meleeDrawn = false;
    Apply();
    onDrawChanged.Raise(false);
}

void WeaponHolster::ForceHideWeapons() { HideWeapon(); }

}  // namespace oc
