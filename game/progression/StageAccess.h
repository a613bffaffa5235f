#pragma once
// What the offers and pop-ups need of the running stage: pausing around a pop-up and the
// player's control layer. Outside a stage (the menu) both do nothing and answer null.

#include "game/core/ExtraStageManager.h"
#include "game/player/ExtraPlayerControl.h"

namespace stage_access {

inline ExtraStageManager* Stage() { return ExtraStageManager::HaveInstance() ? ExtraStageManager::Instance() : nullptr; }

inline void Pause() {
    if (ExtraStageManager* s = Stage()) s->PauseStage();
}

inline void Resume() {
    if (ExtraStageManager* s = Stage()) s->ResumeStage();
}

inline ExtraPlayerControl* Player() {
    ExtraStageManager* s = Stage();
    return s && s->player ? dynamic_cast<ExtraPlayerControl*>(s->player.get()) : nullptr;
}

}  // namespace stage_access
