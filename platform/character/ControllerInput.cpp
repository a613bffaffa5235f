/*
 * Passes player input on each frame: movement axes to the controller, look axes to the camera,
 * then an attack while the button is held. References are resolved at creation, and the camera is
 * searched for again later if the scene had none. The controller keeps the last input it was
 * given, so stopping it means writing zeros, both when input is locked and when this component is
 * disabled.
 */
#include "platform/character/ControllerInput.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "platform/character/CharacterController.h"
#include "platform/character/Inventory.h"
#include "platform/character/MeleeAttack.h"
#include "platform/character/ShooterComponent.h"
#include "platform/character/ShooterWeapon.h"
#include "platform/character/ThirdPersonCamera.h"

namespace oc {

OC_REGISTER_COMPONENT(ControllerInput)

void ControllerInput::OnCreate() {
    if (!controller) controller = GetComponent<CharacterController>();
    if (!shooter) shooter = GetComponent<ShooterComponent>();
    if (!melee) melee = GetComponent<MeleeAttack>();
    if (!tpCamera) tpCamera = engine().world().FindObjectOfType<ThirdPersonCamera>();
    // A camera that already follows something keeps its target.
    if (tpCamera && !tpCamera->target) tpCamera->SetTarget(&object());
}

void ControllerInput::ReadMovementInput() {
    CharacterController* c = controller.get();
    if (!c) return;
    if (lockInput) c->SetInput(0, 0);
    else c->SetInput(Axis(horizontalAxis), Axis(verticalAxis));
    // Overwritten on every read, so strafing set directly on the controller lasts only until the
    // next one.
    c->isStrafing = lockedHipFireAim;
}

void ControllerInput::ReadCameraInput() {
    ThirdPersonCamera* cam = tpCamera.get();
    if (!cam || lockCameraInput) return;
    cam->FeedInput(Axis(mouseXAxis) * cameraSensitivity, Axis(mouseYAxis) * cameraSensitivity);
}

bool ControllerInput::AttackOnce() {
    CharacterController* c = controller.get();
    // A missing controller does not block attacks; a dead or knocked-down one does.
    if (lockInput || !shotInputEnabled || (c && (c->isDead() || c->isRagdolled()))) return false;
    ShooterComponent* s = shooter.get();
    if (s && s->currentWeapon()) {
        const Object* self = &transform().root().object();
        // The character's own root is passed along so the aim point can disregard it. Without a
        // camera the target lies straight ahead, from 1.4 m above the feet.
        const Vec3 target = tpCamera ? tpCamera->AimPoint(aimDistance, Physics::kDefaultRaycastLayers, self)
                                     : transform().position() + kUp * 1.4f + transform().forward() * aimDistance;
        return s->ShootAt(target);
    }
    // No firearm: the equipped melee weapon strikes, else the character's own.
    MeleeAttack* m = nullptr;
    if (auto* inv = GetComponent<Inventory>()) {
        const int id = inv->EquippedItem(0);
        // A negative id counts as nothing equipped, which leaves the character's own melee attack.
        if (Object* e = id >= 0 ? inv->GetEquipment(id) : nullptr) m = e->GetComponentInChildren<MeleeAttack>(true);
    }
    if (!m) m = melee.get();
    // A negative result from Attack means no strike took place.
    return m && m->Attack() >= 0;
}

void ControllerInput::JumpInput() {
    if (lockInput) return;
    if (CharacterController* c = controller.get()) c->JumpInput();
}

void ControllerInput::ChangeCameraState(const std::string& state, bool smooth) {
    if (ThirdPersonCamera* cam = tpCamera.get()) cam->ChangeState(state, smooth);
}

void ControllerInput::ResetCameraState() {
    if (ThirdPersonCamera* cam = tpCamera.get()) cam->ResetState();
}

void ControllerInput::CancelReload() {
    if (ShooterComponent* s = shooter.get()) s->CancelReload();
}

// Without an inventory or that equip point, arm becomes null rather than keeping the old holder.
void ControllerInput::ReinitArm() {
    // The shooting arm is the holder of the inventory's "RightArm" equip point.
    auto* inv = GetComponent<Inventory>();
    Inventory::EquipPoint* p = inv ? inv->FindEquipPoint("RightArm") : nullptr;
    arm = p ? p->defaultHolder.get() : nullptr;
}

void ControllerInput::OnUpdate() {
    // The stored time starts at 0, so the first retry waits until engine time reaches one second.
    if (!tpCamera && engine().time().time() - cameraLookupAt_ >= 1.0) {
        // The camera may come with a later part of the scene.
        cameraLookupAt_ = engine().time().time();
        tpCamera = engine().world().FindObjectOfType<ThirdPersonCamera>();
        if (tpCamera && !tpCamera->target) tpCamera->SetTarget(&object());
    }
    ReadMovementInput();
    ReadCameraInput();
    // Runs every frame while held and adds no delay of its own between attacks.
    if (attackHeld_) AttackOnce();
}

void ControllerInput::OnDisable() {
    if (CharacterController* c = controller.get()) c->SetInput(0, 0);
}

}  // namespace oc
