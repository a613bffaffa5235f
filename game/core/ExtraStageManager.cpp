#include "game/core/ExtraStageManager.h"

#include "engine/core/Engine.h"
#include "engine/core/World.h"

OC_REGISTER_COMPONENT(ExtraStageManager)

ExtraStageManager* ExtraStageManager::Instance() {
    auto& slot = oc::Engine::Current().singletonSlot<ExtraStageManager>();
    if (auto* live = static_cast<ExtraStageManager*>(slot.instance.get())) return live;
    auto* found = oc::Engine::Current().world().FindObjectOfType<ExtraStageManager>();
    slot.instance = found;
    return found;
}

bool ExtraStageManager::HaveInstance() {
    return oc::Engine::Current().singletonSlot<ExtraStageManager>().instance.get() != nullptr;
}

void ExtraStageManager::OnCreate() { engine().singletonSlot<ExtraStageManager>().instance = this; }
