#pragma once
// What the stage needs of its player: health and inventory for the profile, what a revive
// does to it, where it is, and the few operations offers, trials and the arrival ask of it.
// The player control layer implements it and registers itself as the stage manager's player;
// everything else in the stage reaches the player through this, never through the concrete
// class. The player's parts record (game/player/PlayerParts.h) is handed out for the few
// features above the player layer that drive its parts directly (the arrival's flight).

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/SaveData.h"

namespace oc {
class Inventory;
class Object;
class ShooterComponent;
}  // namespace oc
class CharacterModelInfo;
struct PlayerParts;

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

    // The player's root object: its transform is the player's pose, its components and
    // children are the player's (the driver, the weapon inventory, the body).
    virtual oc::Object& PlayerObject() const = 0;
    // The inventory of items, weapons and ammunition, or null before the player has one.
    virtual oc::Inventory* Items() const = 0;
    // The current body's shooter (ammunition in the clip, the weapon in hand), or null.
    virtual oc::ShooterComponent* Shooter() const = 0;
    // The parts the player's features work with (null references before they exist).
    virtual const PlayerParts& Parts() const = 0;

    // Puts on a character model for a while (a trial) without changing the profile's.
    virtual void SwitchModel(const CharacterModelInfo& model) = 0;
    // The next weapon of the equip area; a weapon that can still shoot.
    virtual void SwitchNextWeapon() = 0;
    virtual void SwitchViableWeapon() = 0;
    // Fills every special ability's uses (the all-abilities offer paid).
    virtual void UnlockAllAbilities() = 0;
    // Starts gliding where the player is (the arrival's drop).
    virtual void StartGlide() = 0;
    // What the switch-weapon input opens: the weapon selection window sets itself here; unset,
    // the input opens nothing.
    virtual void SetWeaponSelectionOpener(std::function<void()> open) = 0;

private:
    unsigned immortalHolds_ = 0;
};
