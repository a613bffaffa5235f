#pragma once
// PickUpTrigger: a trigger volume that notices the player (the object tagged playerTag whose
// body or collider enters). On enter it raises onPlayerEnter with the player; when it can
// interact it first hands its item (itemId, amount) to the player's inventory, then stops
// interacting until the player leaves (resetOnExit) or the game allows it again. With
// destroyOnPickUp, an interaction removes the object at the end of the frame.

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace oc {

class PickUpTrigger : public Component {
    OC_COMPONENT(PickUpTrigger)
public:
    std::string playerTag = "Player";
    bool canInteract = true;
    bool resetOnExit = true;
    int itemId = -1;        // -1: gives nothing
    int amount = 1;
    bool autoEquip = false;
    bool destroyOnPickUp = false;

    Event<Object*> onPlayerEnter;
    Event<Object*> onPlayerExit;

    // What a trigger contact calls; also usable by code that detects the player otherwise.
    void PlayerEntered(Object& player);
    void PlayerExited(Object& player);

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void DeclareFields(Fields<PickUpTrigger>& f) {
        f.Add("playerTag", &PickUpTrigger::playerTag);
        f.Add("canInteract", &PickUpTrigger::canInteract);
        f.Add("resetOnExit", &PickUpTrigger::resetOnExit);
        f.Add("itemId", &PickUpTrigger::itemId);
        f.Add("amount", &PickUpTrigger::amount);
        f.Add("autoEquip", &PickUpTrigger::autoEquip);
        f.Add("destroyOnPickUp", &PickUpTrigger::destroyOnPickUp);
    }

private:
    Object* PlayerOf(Collider& c) const;
    Ref<Object> inside_;
};

}  // namespace oc
