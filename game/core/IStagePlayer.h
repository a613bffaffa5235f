#pragma once
// What the core needs of the stage's player: health and inventory for the profile, and what
// a revive does to it. The player control layer implements it and registers itself as the
// stage manager's player.

#include <vector>

#include "engine/core/Math.h"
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

    // The health component's immortal flag.
    virtual void SetImmortal(bool immortal) = 0;

    // Who keeps the player immortal for a while. The flag stays on while any of them holds
    // it, so the end of one window (a boss's cut-scene) never cuts another (a revive's) short.
    enum class ImmortalHold : unsigned { Revive = 1u << 0, CutScene = 1u << 1, Leap = 1u << 2 };
    void HoldImmortal(ImmortalHold who, bool hold) {
        const auto bit = static_cast<unsigned>(who);
        immortalHolds_ = hold ? immortalHolds_ | bit : immortalHolds_ & ~bit;
        SetImmortal(immortalHolds_ != 0);
    }
    // Moves the player's character to a pose.
    virtual void PlaceAt(const oc::Vec3& position, const oc::Quat& rotation) = 0;
    // The character controller reports an animation that locks movement.
    virtual bool IsMovementLockedByAnimation() const = 0;
    // Puts on the profile's current character model again and resets the item slot.
    virtual void SwitchToCurrentModel() = 0;

private:
    unsigned immortalHolds_ = 0;
};
