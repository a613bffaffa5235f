/*
 * Finds the weapon inventory by cross-casting the stage's player interface to a component, then
 * searching that component's object and its children.
 */
#include "game/player/IWeaponInventory.h"

#include "engine/core/Object.h"
#include "game/core/ExtraStageManager.h"

IWeaponInventory* IWeaponInventory::OfStagePlayer() {
    ExtraStageManager* stage = ExtraStageManager::Instance();
    IStagePlayer* player = stage ? stage->player.get() : nullptr;
    auto* component = dynamic_cast<oc::Component*>(player);
    if (!component) return nullptr;
    return component->object().GetComponentInChildren<IWeaponInventory>(true);
}
