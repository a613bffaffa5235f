/*
 * Reacts to a player entering or leaving a trigger, handing over an item if one is set. inside_
 * remembers who entered, pairing each exit with its entry, and canInteract decides whether a visit
 * counts.
 */
#include "platform/character/PickUpTrigger.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "platform/character/Inventory.h"

namespace oc {

OC_REGISTER_COMPONENT(PickUpTrigger)

Object* PickUpTrigger::PlayerOf(Collider& c) const {
    // The tag is read from the root, so a collider on a child limb still counts as the player.
    Object& root = c.transform().root().object();
    return root.CompareTag(playerTag) ? &root : nullptr;
}

void PickUpTrigger::OnTriggerEnter(Collider& other) {
    if (Object* p = PlayerOf(other)) PlayerEntered(*p);
}

void PickUpTrigger::OnTriggerExit(Collider& other) {
    if (Object* p = PlayerOf(other)) PlayerExited(*p);
}

void PickUpTrigger::PlayerEntered(Object& player) {
    // A player with several colliders enters once.
    if (inside_.get() == &player) return;
    inside_ = &player;
    // Copied first, so a listener changing canInteract does not alter how this visit ends.
    const bool interacted = canInteract;
    if (interacted && itemId >= 0)
        if (auto* inv = player.GetComponentInChildren<Inventory>()) inv->AddItem(itemId, amount, autoEquip, true);
    onPlayerEnter.Raise(&player);
    if (interacted) {
        canInteract = false;
        if (destroyOnPickUp) engine().world().Destroy(&object());
    }
}

void PickUpTrigger::PlayerExited(Object& player) {
    if (inside_.get() != &player) return;
    inside_ = nullptr;
    if (resetOnExit) canInteract = true;
    onPlayerExit.Raise(&player);
}

}  // namespace oc
