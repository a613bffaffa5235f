/*
 * Keeps the button's state in step with an inventory. OnStart finds the inventory and subscribes
 * to two of its events, both handlers end in Refresh, and OnDestroy hands the tokens back.
 */
#include "game/player/SwitchWeaponButton.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/player/IWeaponInventory.h"

OC_REGISTER_COMPONENT(SwitchWeaponButton)

void SwitchWeaponButton::DeclareFields(oc::Fields<SwitchWeaponButton>& f) { f.Add("display", &SwitchWeaponButton::display); }

void SwitchWeaponButton::OnStart() {
    IWeaponInventory* inventory = GetComponentInParent<IWeaponInventory>(true);
    if (!inventory) inventory = IWeaponInventory::OfStagePlayer();
    itemManager = inventory;
    button = GetComponent<oc::Button>();
    if (!inventory) return;
    equipToken_ = inventory->FinishEquipEvent().Subscribe(this, &SwitchWeaponButton::OnInventoryChanged);
    unequipToken_ = inventory->UnequipEvent().Subscribe(this, &SwitchWeaponButton::OnInventoryChanged);
    // The events report later changes only, so the state at start is read once here.
    Refresh();
}

void SwitchWeaponButton::OnDestroy() {
    // The reference is read again because the inventory may have gone first; then there is nothing
    // to unsubscribe from.
    if (IWeaponInventory* inventory = itemManager.get()) {
        inventory->FinishEquipEvent().Unsubscribe(equipToken_);
        inventory->UnequipEvent().Unsubscribe(unequipToken_);
    }
}

void SwitchWeaponButton::Refresh() {
    IWeaponInventory* inventory = itemManager.get();
    if (!inventory) return;
    const bool usable = inventory->ValidWeaponSlotCount() >= 2;
    if (button) button->interactable = usable;
    if (display) display->SetEnabled(usable);
}
