/*
 * Looks the inventory up afresh on each call, so callers get null until stage, player and
 * component are all there.
 */
#include "game/player/IWeaponInventory.h"

#include "engine/core/Object.h"
#include "game/core/ExtraStageManager.h"

IWeaponInventory* IWeaponInventory::OfStagePlayer() {
    ExtraStageManager* stage = ExtraStageManager::Instance();
    IStagePlayer* player = stage ? stage->player.get() : nullptr;
    if (!player) return nullptr;
    return player->PlayerObject().GetComponentInChildren<IWeaponInventory>(true);
}
