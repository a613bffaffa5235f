#pragma once
// What the offers and pop-ups need of the running stage and the player's control layer.
// Outside a stage (the menu) both answer null. Pausing goes through the screens owner.

#include "game/core/ExtraStageManager.h"
#include "game/player/ExtraPlayerControl.h"

namespace stage_access {

inline ExtraStageManager* Stage() { return ExtraStageManager::HaveInstance() ? ExtraStageManager::Instance() : nullptr; }

inline ExtraPlayerControl* Player() {
    ExtraStageManager* s = Stage();
    return s && s->player ? dynamic_cast<ExtraPlayerControl*>(s->player.get()) : nullptr;
}

}  // namespace stage_access
