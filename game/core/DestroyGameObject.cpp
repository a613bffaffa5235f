/*
 * Removes population objects that the player has left behind. OnStart looks up the recyclable
 * once, OnUpdate counts down to the next look, and Check measures the distance to the stage's
 * player. What is then due for removal goes back to its spawner or is destroyed, depending on
 * doPool and the recyclable's state.
 */
#include "game/core/DestroyGameObject.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/IRecyclable.h"

OC_REGISTER_COMPONENT(DestroyGameObject)

void DestroyGameObject::DeclareFields(oc::Fields<DestroyGameObject>& f) {
    f.Add("clearDistance", &DestroyGameObject::clearDistance);
    f.Add("myRoot", &DestroyGameObject::myRoot);
    f.Add("myBody", &DestroyGameObject::myBody);
    f.Add("checkCD", &DestroyGameObject::checkCD);
    f.Add("doPool", &DestroyGameObject::doPool);
}

void DestroyGameObject::OnStart() {
    controller_ = GetComponent<IRecyclable>();
    checkTimer = checkCD;
}

void DestroyGameObject::OnUpdate() {
    checkTimer -= static_cast<float>(engine().time().deltaTime());
    if (checkTimer > 0) return;
    checkTimer = checkCD;
    Check();
}

void DestroyGameObject::Check() {
    // Without a stage or a player there is nothing to measure from, so the object stays.
    if (!ExtraStageManager::HaveInstance()) return;
    IStagePlayer* player = ExtraStageManager::Instance()->player.get();
    if (!player) return;
    const float d = glm::distance(transform().position(), player->PlayerObject().transform().position());
    // At 200 with the default 150 a visible body still stays; without myBody, distance alone
    // decides.
    if (d <= clearDistance || (myBody && myBody->isVisible())) return;
    IRecyclable* c = controller_.get();
    if (doPool && c && c->IsVehicle() && c->VehicleStatus() == IRecyclable::kStatusAI) {
        c->ReturnToSpawner();
        return;
    }
    if (doPool && c && !c->IsVehicle() && !c->IsDead()) {
        c->ReturnToSpawner();
        if (myRoot) myRoot->transform().SetPosition(kParking);
        return;
    }
    // No pooling, a vehicle not driven by the AI, a dead pedestrian.
    engine().world().Destroy(myRoot ? myRoot.get() : &object());
}
