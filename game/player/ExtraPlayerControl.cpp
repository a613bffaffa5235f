/*
 * Gathers the player's components, shares them through one parts record, and turns input,
 * inventory and controller events into changes on them. OnCreate finds and subscribes, and
 * HandOutParts must run again after a body or cross-hair change, because the movement, traversal
 * and abilities each hold their own copy. The aim flag lives in the controller input, so the aim
 * methods move camera, cross-hair, button and detector along with it. Hook and glide state is
 * asked of the traversal before weapons or aim may change.
 */
#include "game/player/ExtraPlayerControl.h"

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Singletons.h"
#include "engine/effects/LineRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/core/ActivatibleButton.h"
#include "game/core/CharacterModelInfo.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/GlobalAudioManager.h"
#include "game/core/ParticleElement.h"
#include "game/core/SimpleParticleManager.h"
#include "game/core/HudViews.h"
#include "game/player/CameraController.h"
#include "game/player/CrossHair.h"
#include "game/player/ExtraCharacterSkill.h"
#include "game/player/ExtraInputManager.h"
#include "game/player/ExtraPlayerTraversal.h"
#include "game/player/PlayerMovement.h"
#include "game/player/TargetDetector.h"
#include "platform/character/CharacterController.h"
#include "platform/character/ControllerInput.h"
#include "platform/character/DamageRecord.h"
#include "platform/character/FreeClimb.h"
#include "engine/input/InputSystem.h"
#include "platform/character/HealthComponent.h"
#include "platform/character/IAxisSource.h"
#include "platform/character/Inventory.h"
#include "platform/character/ShooterComponent.h"
#include "platform/character/ShooterWeapon.h"
#include "platform/character/ThirdPersonCamera.h"
#include "platform/character/WeaponHolster.h"

OC_REGISTER_COMPONENT(ExtraPlayerControl)

void ExtraPlayerControl::DeclareFields(oc::Fields<ExtraPlayerControl>& f) {
    f.Add("ModelHold", &ExtraPlayerControl::ModelHold);
    f.Add("glideCamPos", &ExtraPlayerControl::glideCamPos);
    // OnCreate sets this to true, so a value given before creation does not last.
    f.Add("canSwitchWeapon", &ExtraPlayerControl::canSwitchWeapon);
}

// --- start-up ---------------------------------------------------------------------------------

void ExtraPlayerControl::OnCreate() {
    // Kept for the spawn point further down; without a stage the player stays where it was
    // created.
    ExtraStageManager* stage = ExtraStageManager::Instance();
    if (stage) stage->player = this;
    movement = &PlayerMovement::On(object());

    characterController = GetComponent<oc::CharacterController>();
    controllerInput = GetComponent<oc::ControllerInput>();
    rbody = GetComponent<oc::Rigidbody>();
    freeClimb = GetComponent<oc::FreeClimb>();
    itemManager = GetComponent<oc::Inventory>();
    weaponVisual = GetComponent<oc::WeaponHolster>();
    audioSource = GetComponent<oc::AudioSource>();
    detector = object().GetComponentInChildren<TargetDetector>(true);
    abilityManager = GetComponent<ExtraCharacterSkill>();
    traversal = GetComponent<ExtraPlayerTraversal>();
    if (controllerInput && !controllerInput->axisSource)
        if (auto* input = engine().system<oc::InputSystem>()) {
            // axes_ owns the adapter while the input component gets its bare pointer, so axes_
            // must live for as long as that pointer may be read. An axis source set beforehand is
            // left in place.
            axes_ = std::make_shared<oc::AxisSourceOf<oc::InputSystem>>(*input);
            controllerInput->axisSource = axes_.get();
        }
    mainCam = oc::Camera::mainOf(engine());
    if (mainCam) glideCam = mainCam->GetComponent<CameraController>();
    // The first hand-out, after the lookups because it copies their results. The cross-hair and
    // the hook line are still empty here; OnStart and SwitchModel fill them and hand out again.
    HandOutParts();

    ExtraInputManager* input = ExtraInputManager::Instance();
    if (input) {
        // Each of these five subscriptions has its Unsubscribe in OnDestroy; a new one needs its
        // pair there.
        input->SwitchWeaponInput.Subscribe(this, &ExtraPlayerControl::OpenWeaponSelection);
        input->ActiveCursor.Subscribe(this, &ExtraPlayerControl::ActiveCursor);
        input->AimInput.Subscribe(this, &ExtraPlayerControl::AimInput);
        input->AttackInput.Subscribe(this, &ExtraPlayerControl::AttackInput);
        input->AttackReleased.Subscribe(this, &ExtraPlayerControl::AttackReleased);
    }
    if (itemManager) {
        itemManager->onFinishEquip.Subscribe(this, &ExtraPlayerControl::OnFinishEquip);
        itemManager->onUnequip.Subscribe(this, &ExtraPlayerControl::OnUnequip);
    }
    if (characterController) {
        characterController->onJump.Subscribe(this, &ExtraPlayerControl::OnJump);
        characterController->onStartReceiveDamage.Subscribe(this, &ExtraPlayerControl::OnStartDamage);
    }
    // Goes through PlaceAt and not straight to the transform, so the spawn counts in placements.
    if (stage && stage->spawnPoint)
        PlaceAt(stage->spawnPoint->transform().position(), stage->spawnPoint->transform().rotation());
    canSwitchWeapon = true;
    StopGrappling();
    // Aiming switches the detector's object off, so it is put on here to match a start without
    // aim.
    if (detector) detector->object().SetActive(true);
    StartRoutine(WaitLoadModel());
}

oc::Routine ExtraPlayerControl::WaitLoadModel() {
    // By the frame's end the components attached after this one exist, so the HandOutParts inside
    // SwitchModel can find them. With no current model the template's own body stays on.
    co_await oc::EndOfFrame();
    if (CharacterModelInfo* model = ExtraDataManager::Instance()->CurrentModel()) SwitchModel(*model);
}

void ExtraPlayerControl::OnStart() {
    if (const PlayerHudView* hud = StageHud::Player(); hud && hud->crosshair) {
        crosshair = hud->crosshair;
        crosshair->Close();
    }
    // The cross-hair was not known at creation, and the holders have copies, so they see it after
    // this second hand-out.
    HandOutParts();
}

// Fills the movement's own record through a reference, lets Refresh work on it, and then copies it
// to the traversal and the abilities. Setting a member such as grapplingHook alone changes none of
// the three; call this afterwards.
void ExtraPlayerControl::HandOutParts() {
    if (!movement) return;
    // Components after this one may be attached only after its creation.
    if (!traversal) traversal = GetComponent<ExtraPlayerTraversal>();
    if (!abilityManager) abilityManager = GetComponent<ExtraCharacterSkill>();
    PlayerParts& p = movement->parts;
    p.control = this;
    p.movement = movement;
    p.controller = characterController;
    p.input = controllerInput;
    p.body = rbody;
    p.climb = freeClimb;
    p.animator = GetComponent<oc::Animator>();
    p.weapons = weaponVisual;
    p.audio = audioSource;
    p.mainCam = mainCam;
    p.glideCam = glideCam;
    p.glideCamPos = glideCamPos;
    p.crosshair = crosshair;
    p.hookLine = grapplingHook;
    // Without a HUD the record keeps the button references it already had.
    if (const PlayerHudView* hud = StageHud::Player()) p.hud = *hud;
    movement->Refresh();
    if (traversal) traversal->parts = p;
    if (abilityManager) abilityManager->parts = p;
}

oc::Inventory* ExtraPlayerControl::Items() const { return itemManager.get(); }

oc::ShooterComponent* ExtraPlayerControl::Shooter() const {
    return controllerInput ? controllerInput->shooter.get() : nullptr;
}

const PlayerParts& ExtraPlayerControl::Parts() const {
    // Static because the caller gets a reference, which has to outlive the call; without a
    // movement owner it reads an empty record.
    static const PlayerParts none;
    return movement ? movement->parts : none;
}

void ExtraPlayerControl::UnlockAllAbilities() {
    if (ExtraCharacterSkill* skills = abilityManager.get()) skills->UnlockAllSkill();
}

void ExtraPlayerControl::OnDestroy() {
    // With the input manager already gone there is nothing left to unsubscribe from.
    if (ExtraInputManager::HaveInstance()) {
        ExtraInputManager* input = ExtraInputManager::Instance();
        input->SwitchWeaponInput.Unsubscribe(this, &ExtraPlayerControl::OpenWeaponSelection);
        input->ActiveCursor.Unsubscribe(this, &ExtraPlayerControl::ActiveCursor);
        input->AimInput.Unsubscribe(this, &ExtraPlayerControl::AimInput);
        input->AttackInput.Unsubscribe(this, &ExtraPlayerControl::AttackInput);
        input->AttackReleased.Unsubscribe(this, &ExtraPlayerControl::AttackReleased);
    }
}

// --- bodies -----------------------------------------------------------------------------------

void ExtraPlayerControl::SwitchModel(const CharacterModelInfo& target) {
    // The order matters from here on: note what the hands hold, switch the old bodies off, create
    // and wire the new one, move the held objects, then destroy the old bodies. Destroyed any
    // sooner, the old arms would take the held objects with them.
    if (!ModelHold) return;
    oc::Object* heldLeft = nullptr;
    oc::Object* heldRight = nullptr;
    // Read before currentModel is replaced. The template's first body counts as height 1.
    const float previousHeight = currentModel ? currentModel->heightModifier : 1.0f;
    // A hand's first child is taken as the thing it holds; other children stay with the old body.
    // An absent or empty arm gives null.
    auto firstChild = [](oc::Object* arm) -> oc::Object* {
        return arm && arm->transform().childCount() > 0 ? &arm->transform().GetChild(0)->object() : nullptr;
    };
    if (CharacterModelInfo* now = currentModel.get()) {
        heldLeft = firstChild(now->leftArm.get());
        heldRight = firstChild(now->rightArm.get());
    } else if (itemManager) {
        // The first body takes over what the player template's own hands hold.
        if (auto* p = itemManager->FindEquipPoint("LeftArm")) heldLeft = firstChild(p->defaultHolder.get());
        if (auto* p = itemManager->FindEquipPoint("RightArm")) heldRight = firstChild(p->defaultHolder.get());
    }
    // Earlier bodies are switched off now and destroyed at the frame's end, once what they held
    // has moved to the new one: every respawn puts on a body, and keeping the old ones made
    // the live objects grow without end.
    std::vector<oc::Object*> earlier;
    // Collected before the new body joins the same parent, so the new one is not destroyed with
    // the rest.
    for (oc::Transform* child : ModelHold->transform().children()) {
        child->object().SetActive(false);
        earlier.push_back(&child->object());
    }

    // Scales by the ratio of the two heights, since the offset already carries the previous one.
    // An offset of 2 goes to 2.4 for a body of 1.2 and then, times 0.9 / 1.2, to 1.8 for a body of
    // 0.9. A previous height of zero would divide by zero, so the offset is then left alone.
    if (glideCamPos && previousHeight != 0)
        glideCamPos->transform().SetLocalPosition(glideCamPos->transform().localPosition() *
                                                  (target.heightModifier / previousHeight));
    if (auto* cam = engine().world().FindObjectOfType<oc::ThirdPersonCamera>()) cam->heightModifier = target.heightModifier;

    CharacterModelInfo* body = engine().world().Instantiate(target, &ModelHold->transform());
    body->object().SetName(target.object().name());
    body->transform().SetLocalPosition({0, 0, 0});
    body->transform().SetLocalRotation(oc::Quat(1, 0, 0, 0));
    // The old bodies remain children until they are destroyed, so the new one is put ahead of
    // them.
    body->transform().SetAsFirstSibling();
    currentModel = body;

    // The player's animator takes the new body's rig and goes on with the state it played.
    if (auto* anim = GetComponent<oc::Animator>()) {
        // Read before the animator is switched off for the change of avatar. Layer 0 alone is
        // taken up again, and a hash of zero means there is no state to return to.
        const int state = anim->GetCurrentAnimatorStateInfo(0).fullPathHash;
        anim->SetEnabled(false);
        anim->avatar = nullptr;
        if (body->animator) anim->avatar = body->animator->avatar;
        anim->SetEnabled(true);
        if (state != 0) anim->Play(state, 0);
    }
    // The player's own animator drives the rig; the body's animator has served as the source of
    // the avatar.
    if (body->animator) body->animator->SetEnabled(false);
    if (characterController) characterController->ReinitAnimatorStateCache();

    // Set before HandOutParts below, so that the traversal draws with the new body's line and not
    // with one about to be destroyed.
    grapplingHook = body->grapplingHook;
    if (freeClimb) freeClimb->climbSpeed = static_cast<float>(body->climbSpeed);
    if (itemManager) {
        // On the first body the old holders were read at the top, before being overwritten here. A
        // body without an arm leaves that holder empty.
        if (auto* p = itemManager->FindEquipPoint("LeftArm")) p->defaultHolder = body->leftArm;
        if (auto* p = itemManager->FindEquipPoint("RightArm")) p->defaultHolder = body->rightArm;
    }
    if (controllerInput) {
        controllerInput->ReinitArm();
        if (controllerInput->shooter) controllerInput->shooter->ReinitHand();
    }
    // The line stays hidden until the traversal's ShootHook switches it on.
    if (grapplingHook) grapplingHook->SetEnabled(false);
    HandOutParts();
    // The new body goes on in the mode the player is in (seated, carried, gliding ...).
    if (movement) movement->Apply();
    if (controllerInput) controllerInput->ClearHandIK();

    // Sets the local position to zero and leaves rotation and scale to the new parent's frame. If
    // the new body lacks that arm, the held object stays under the old one and goes with it.
    auto carry = [](oc::Object* held, oc::Object* arm) {
        if (!held || !arm) return;
        held->transform().SetParent(&arm->transform(), false);
        held->SetActive(true);
        held->transform().SetLocalPosition({0, 0, 0});
    };
    carry(heldLeft, body->leftArm.get());
    carry(heldRight, body->rightArm.get());
    for (oc::Object* old : earlier) engine().world().Destroy(old);

    // The receiver picks up the new body's animation events.
    if (auto* receiver = GetComponent<oc::AnimationEventReceiver>()) {
        receiver->SetEnabled(false);
        receiver->SetEnabled(true);
    }
}

void ExtraPlayerControl::SwitchToCurrentModel() {
    if (CharacterModelInfo* model = ExtraDataManager::Instance()->CurrentModel()) SwitchModel(*model);
    // Runs even when there is no current model, so the player ends up on slot 0 either way.
    ResetItemSlot();
}

// --- weapons ----------------------------------------------------------------------------------

void ExtraPlayerControl::OnFinishEquip(int) { canSwitchWeapon = true; }

// Locks weapon switching until OnFinishEquip, or until the timer when no equip follows. The
// earlier timer is stopped first: with unequips at 0 s and 2 s it would unlock at 3 s, one second
// into the second lock, whereas the restarted one unlocks at 5 s.
void ExtraPlayerControl::OnUnequip(int) {
    canSwitchWeapon = false;
    ForceCancelAim();
    StopRoutine(switchAccess_);
    switchAccess_ = StartRoutine(WaitResetSwitchAccess());
}

oc::Routine ExtraPlayerControl::WaitResetSwitchAccess() {
    co_await oc::WaitSeconds(kSwitchLockSeconds);
    // When an equip has finished in the meantime this sets the same value again.
    canSwitchWeapon = true;
}

// Tests both pointers as well as the player's state, so a caller may use controllerInput and
// itemManager once this returns false.
bool ExtraPlayerControl::SwitchBlocked() const {
    return !controllerInput || !itemManager || isHookAiming() || hasHookAnchor() || isGliding() || !canSwitchWeapon ||
           !controllerInput->enabled();
}

void ExtraPlayerControl::OpenWeaponSelection() {
    if (!enabled()) return;
    // Aim is dropped before the tests, so it ends even when the window is then refused.
    ForceCancelAim();
    if (SwitchBlocked() || (characterController && characterController->lockAnimMovement)) return;
    controllerInput->CancelReload();
    if (openWeaponSelection) openWeaponSelection();
}

// Asks neither enabled() nor lockAnimMovement, unlike the selection window, so it can also switch
// in those states. Aim ends even if the switch is refused.
void ExtraPlayerControl::SwitchNextWeapon() {
    ForceCancelAim();
    if (SwitchBlocked()) return;
    controllerInput->CancelReload();
    itemManager->NextSlot(0);
}

void ExtraPlayerControl::SwitchViableWeapon() {
    if (!itemManager || !itemManager->area(0)) return;
    oc::Inventory::EquipArea& area = *itemManager->area(0);
    const int slots = static_cast<int>(area.slots.size());
    const int current = area.equippedIndex;
    // A negative id is an empty slot, and equipment without a ShooterWeapon is passed over. An
    // empty magazine still counts when there is reserve ammunition to reload from; with no shooter
    // the loaded rounds alone decide.
    auto viable = [&](int slot) {
        const int id = area.slots[static_cast<std::size_t>(slot)];
        if (id < 0) return false;
        oc::Object* equipment = itemManager->GetEquipment(id);
        auto* weapon = equipment ? equipment->GetComponent<oc::ShooterWeapon>() : nullptr;
        if (!weapon) return false;
        auto* shooter = controllerInput ? controllerInput->shooter.get() : nullptr;
        return weapon->hasLoadedAmmo() || (shooter && shooter->ReserveAmmo(*weapon) > 0);
    };
    // Searches onwards from the equipped slot, then from slot 1 up to it. With five slots and slot
    // 3 equipped the order is 4, 1, 2 and finally 0; with slot 1 equipped it is 2, 3, 4, 0.
    for (int s = current + 1; s < slots; ++s)
        if (viable(s)) return itemManager->EquipSlot(0, s);
    // Slots before the equipped one only when it is past the first weapon slot.
    if (current >= 2)
        for (int s = 1; s < current; ++s)
            if (viable(s)) return itemManager->EquipSlot(0, s);
    // The last resort, taken without asking whether slot 0 has ammunition.
    itemManager->EquipSlot(0, 0);
}

void ExtraPlayerControl::ResetItemSlot() {
    if (!itemManager || !itemManager->area(0)) return;
    // Skipped when slot 0 is equipped already, so no needless equip is started.
    if (itemManager->area(0)->equippedIndex != 0) itemManager->EquipSlot(0, 0);
}

// --- aim ----------------------------------------------------------------------------------------

bool ExtraPlayerControl::aimMode() const { return controllerInput && controllerInput->lockedHipFireAim; }

// Does nothing without a stage, a HUD or an aim button, so the aim methods need not ask first.
void ExtraPlayerControl::SetAimButton(bool active) {
    if (!ExtraStageManager::HaveInstance()) return;
    const PlayerHudView* hud = StageHud::Player();
    ActivatibleButton* aim = hud ? hud->aim.get() : nullptr;
    if (!aim) return;
    if (active) aim->Activate();
    else aim->DeActivate();
}

void ExtraPlayerControl::AimInput() {
    // Stopping clears the hook state, so the same press can go on to start the weapon aim. This
    // happens even when the tests below then end the call.
    if (isHookAiming()) StopGrappling();
    if (!enabled() || hasHookAnchor() || !controllerInput || isGliding() || !freeClimb || freeClimb->isClimbing) return;
    // The flag is the toggle's memory: switching off undoes the camera, cross-hair, button and
    // detector steps below, but the weapon stays drawn.
    if (aimMode()) {
        if (crosshair) crosshair->Close();
        controllerInput->ResetCameraState();
        SetAimButton(false);
        controllerInput->lockedHipFireAim = false;
        if (detector) detector->object().SetActive(true);
        return;
    }
    const oc::ShooterWeapon* weapon = controllerInput->shooter ? controllerInput->shooter->currentWeapon() : nullptr;
    // Ammunition type 19 gives "SRAiming" with false and the sniper cross-hair. Another type, no
    // weapon or no shooter gives "Aiming" with true and the normal one.
    const bool sniper = weapon && weapon->ammoType == kSniperAmmoType;
    controllerInput->ChangeCameraState(sniper ? "SRAiming" : "Aiming", !sniper);
    if (crosshair) crosshair->Show(false, sniper);
    if (weaponVisual) weaponVisual->DrawWeapon();
    SetAimButton(true);
    controllerInput->lockedHipFireAim = true;
    if (detector) detector->object().SetActive(false);
}

// Asks nothing about hook, glide or climb, so the caller has to know that aiming fits. It uses the
// normal aim even for a sniper rifle.
void ExtraPlayerControl::ForceStartAim(bool drawWeapon) {
    if (!controllerInput) return;
    controllerInput->ChangeCameraState("Aiming", true);
    if (crosshair) crosshair->Show(false, false);
    if (drawWeapon && weaponVisual) weaponVisual->DrawWeapon();
    SetAimButton(true);
    controllerInput->lockedHipFireAim = true;
    if (detector) detector->object().SetActive(false);
}

void ExtraPlayerControl::ForceCancelAim() {
    // Can be called at any time. Returning early avoids resetting a camera state that weapon aim
    // did not set, and a true aimMode() also proves that controllerInput exists.
    if (!aimMode()) return;
    if (crosshair) crosshair->Close();
    controllerInput->ResetCameraState();
    controllerInput->lockedHipFireAim = false;
    if (detector) detector->object().SetActive(true);
    SetAimButton(false);
}

void ExtraPlayerControl::ActiveCursor() {
    if (!enabled() || !controllerInput) return;
    controllerInput->lockCameraInput = !controllerInput->lockCameraInput;
    // A desktop convenience: the window client shows the cursor while the camera is locked.
    cursorLocked_ = !controllerInput->lockCameraInput;
}

void ExtraPlayerControl::AttackInput() {
    // The controller's input component fires while the attack is held; whether it may
    // (aiming the hook, gliding, seated) is the movement mode's shot switch.
    if (!enabled() || !controllerInput) return;
    controllerInput->SetAttackHeld(true);
}

void ExtraPlayerControl::AttackReleased() {
    // Also while disabled: a button let go at the wheel must not fire on getting out.
    if (controllerInput) controllerInput->SetAttackHeld(false);
}

// --- traversal --------------------------------------------------------------------------------

void ExtraPlayerControl::StartGlide() {
    if (traversal) traversal->StartGlide();
}
void ExtraPlayerControl::EndGlide() {
    if (traversal) traversal->EndGlide();
}
void ExtraPlayerControl::StopGrappling() {
    if (traversal) traversal->StopGrappling();
}
// PullHook clears grapplePrep when the pull begins, so during the throw this and hasHookAnchor()
// can both be true.
bool ExtraPlayerControl::isHookAiming() const { return traversal && traversal->grapplePrep; }
bool ExtraPlayerControl::hasHookAnchor() const { return traversal && traversal->hasAnchor(); }
bool ExtraPlayerControl::isGliding() const { return traversal && traversal->gliding; }

// --- hits and death -----------------------------------------------------------------------------

void ExtraPlayerControl::PlayRandom(const std::vector<oc::AudioClip*>& clips, bool forced) {
    if (clips.empty()) return;
    // The size is the upper bound and must be left out of the range: three clips give index 0, 1
    // or 2. An empty list has returned above.
    oc::AudioClip* clip = clips[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(clips.size())))];
    GlobalAudioManager::Instance()->PlaySound(clip, audioSource.get(), forced);
}

void ExtraPlayerControl::OnJump() {
    if (currentModel) PlayRandom(currentModel->jumpSound, true);
}

void ExtraPlayerControl::OnStartDamage(const oc::DamageRecord& damage) {
    if (!enabled() || !characterController || characterController->isDead() || !currentModel) return;
    PlayRandom(currentModel->hitSound, false);
    GlobalAudioManager::Instance()->DoHaptic(oc::HapticType::MediumImpact);
    const oc::HealthComponent* health = characterController->health.get();
    if (health && !health->isImmortal) {
        SimpleParticleManager* fx = SimpleParticleManager::Instance();
        if (fx && fx->bloodFX) {
            ParticleElement* blood = fx->Get(*fx->bloodFX);
            blood->transform().SetPosition(damage.hitPosition);
            // Turns the effect back against the blow. A zero force has no direction to look along,
            // so the rotation is then left as it is.
            if (glm::dot(damage.force, damage.force) > 0) blood->transform().SetRotation(oc::LookRotation(-damage.force));
        }
    }
    // The event comes before the health is taken, so the current value is still the one before the
    // hit. With 30 health a hit of 30 calls OnDead, a hit of 29 does not.
    if (characterController->currentHealth() <= static_cast<float>(damage.damageValue)) OnDead();
}

// Ends hook, glide, climb, aim and reload so that none of them runs on after the death. It does
// not change the health itself.
void ExtraPlayerControl::OnDead() {
    if (currentModel) PlayRandom(currentModel->deadSound, true);
    if (isHookAiming() || hasHookAnchor()) StopGrappling();
    if (isGliding()) EndGlide();
    if (freeClimb && freeClimb->isClimbing) freeClimb->EndClimb(1);
    ForceCancelAim();
    if (controllerInput) controllerInput->CancelReload();
    if (weaponVisual) weaponVisual->ForceHideWeapons();
}

// --- what the stage and the profile ask of the player -------------------------------------------

float ExtraPlayerControl::CurrentHealth() const { return characterController ? characterController->currentHealth() : 0.0f; }
float ExtraPlayerControl::MaxHealth() const { return characterController ? characterController->maxHealth() : 0.0f; }

void ExtraPlayerControl::AddHealth(float amount) {
    // The revives call this on a dead player: raising the health brings it back.
    if (characterController && characterController->health && amount > 0) {
        oc::HealthComponent& h = *characterController->health;
        // ChangeHealth is given the new total and not the difference: 40 health plus 25 passes 65.
        // Zero and negative amounts were turned away above, so this cannot be used to hurt the
        // player.
        h.ChangeHealth(h.currentHealth + amount);
    }
}

void ExtraPlayerControl::GetInventoryItems(std::vector<ItemData>& out) const {
    if (!itemManager) return;
    // Appends to the caller's list without clearing it first.
    for (const auto& item : itemManager->items()) out.push_back({item.id, item.amount});
}

void ExtraPlayerControl::ClearInventory() {
    if (!itemManager) return;
    itemManager->DestroyAllItems();
    // Cleared too, so that the inventory has no starting items left to hand out after the wipe.
    itemManager->startItems.clear();
}

void ExtraPlayerControl::AddInventoryItem(int id, int count) {
    if (itemManager) itemManager->AddItem(id, count, false, true);
}

void ExtraPlayerControl::SetImmortal(bool immortal) {
    if (characterController && characterController->health) characterController->health->isImmortal = immortal;
}

void ExtraPlayerControl::PlaceAt(const oc::Vec3& position, const oc::Quat& rotation) {
    // Counted before the early return below, so both ways of moving the player are recorded.
    ++placements;
    if (movement) return movement->PlaceAt(position, rotation);
    transform().SetPositionAndRotation(position, rotation);
    // Without this the body would keep its old speed at the new place.
    if (rbody) rbody->velocity() = oc::Vec3(0);
}

bool ExtraPlayerControl::IsMovementLockedByAnimation() const {
    return characterController && characterController->lockAnimMovement;
}

// Without an inventory a subscriber still gets a valid event, one that no method here raises.
oc::Event<int>& ExtraPlayerControl::FinishEquipEvent() { return itemManager ? itemManager->onFinishEquip : noEquipEvent_; }
oc::Event<int>& ExtraPlayerControl::UnequipEvent() { return itemManager ? itemManager->onUnequip : noEquipEvent_; }

int ExtraPlayerControl::ValidWeaponSlotCount() const {
    if (!itemManager) return 0;
    // The cast is needed because area() is not const; the slots are merely read. Ids of 5, -1 and
    // 7 count as two weapons.
    auto* area = const_cast<oc::Inventory&>(*itemManager).area(0);
    if (!area) return 0;
    int n = 0;
    for (int id : area->slots)
        if (id >= 0) ++n;
    return n;
}
