/*
 * Switches its own object on and off from inventory events. OnStart subscribes and keeps the
 * tokens, and OnDestroy uses them to unsubscribe.
 */
#include "game/player/AimButton.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "game/player/IWeaponInventory.h"

OC_REGISTER_COMPONENT(AimButton)

void AimButton::DeclareFields(oc::Fields<AimButton>& f) { f.Add("validItemID", &AimButton::validItemID); }

void AimButton::OnStart() {
    if (IWeaponInventory* inventory = IWeaponInventory::OfStagePlayer()) {
        inventory_ = inventory;
        equipToken_ = inventory->FinishEquipEvent().Subscribe(this, &AimButton::OnFinishEquip);
        unequipToken_ = inventory->UnequipEvent().Subscribe(this, &AimButton::OnUnequip);
    }
    // The subscriptions last until OnDestroy, so the hidden object still hears the equip event
    // that shows it.
    object().SetActive(false);
}

void AimButton::OnDestroy() {
    if (IWeaponInventory* inventory = inventory_.get()) {
        inventory->FinishEquipEvent().Unsubscribe(equipToken_);
        inventory->UnequipEvent().Unsubscribe(unequipToken_);
    }
}

bool AimButton::IsValid(int itemId) const {
    return std::find(validItemID.begin(), validItemID.end(), itemId) != validItemID.end();
}

void AimButton::OnFinishEquip(int itemId) { object().SetActive(IsValid(itemId)); }

void AimButton::OnUnequip(int itemId) {
    // Unequipping an item outside validItemID changes nothing; with the default list only 15 hides
    // the button.
    if (IsValid(itemId)) object().SetActive(false);
}
