#pragma once
// What the profile needs of the stage's player: its health and its inventory. The player
// control layer implements it and registers itself as the stage manager's player.

#include <vector>

#include "game/core/SaveData.h"

class IStagePlayer {
public:
    virtual ~IStagePlayer() = default;
    // Health points now and at most.
    virtual float CurrentHealth() const = 0;
    virtual float MaxHealth() const = 0;
    // Raises health by amount (capped at the maximum by the health component).
    virtual void AddHealth(float amount) = 0;
    // The inventory's items (item ID, amount) in inventory order, appended to out.
    virtual void GetInventoryItems(std::vector<ItemData>& out) const = 0;
    // Destroys every item of the inventory and empties its list of start items.
    virtual void ClearInventory() = 0;
    // Adds an item at once, count of it, placed into the equip area.
    virtual void AddInventoryItem(int id, int count) = 0;
};
