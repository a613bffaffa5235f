#pragma once
// What the HUD's weapon widgets need of the player's inventory: its equip events and how
// many slots of the weapon equip area hold an item. The player control layer provides it
// beside the inventory component, on the player object.

#include "engine/core/Event.h"

class IWeaponInventory {
public:
    virtual ~IWeaponInventory() = default;
    // Raised with the item identifier when an item has finished being equipped.
    virtual oc::Event<int>& FinishEquipEvent() = 0;
    // Raised with the item identifier when an item is unequipped.
    virtual oc::Event<int>& UnequipEvent() = 0;
    // Slots of the weapon equip area that hold an item.
    virtual int ValidWeaponSlotCount() const = 0;

    // The one on the stage manager's player object (or under it), or null without a stage,
    // a player or an inventory.
    static IWeaponInventory* OfStagePlayer();
};
