#pragma once
// What the offers and pop-ups need of the running stage and its player. Outside a stage (the
// menu) both answer null. Pausing goes through the screens owner.

#include "game/core/ExtraStageManager.h"
#include "game/core/IStagePlayer.h"

namespace stage_access {

inline ExtraStageManager* Stage() { return ExtraStageManager::HaveInstance() ? ExtraStageManager::Instance() : nullptr; }

inline IStagePlayer* Player() {
    ExtraStageManager* s = Stage();
    return s ? s->player.get() : nullptr;
}

}  // namespace stage_access
