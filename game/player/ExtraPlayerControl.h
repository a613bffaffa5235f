#pragma once
// The game's own layer over the character controller, on the player object: the swappable
// character body, weapon-slot rules with the lock-out after an unequip, the aim toggle
// (normal and sniper), the cursor toggle, the attack button held down for the controller's
// shots and blows, hit feedback and the clean-up before a lethal hit.
// It registers itself as the stage's player. The hook, glide and double jump live in the
// ExtraPlayerTraversal beside it; the traversal operations here pass on to it. The movement
// mode (what the controller, its input, gravity and the glide camera are set to) belongs to
// PlayerMovement, which this layer creates on the player; it hands the player's parts record
// to it, to the traversal and to the abilities.

#include <functional>
#include <memory>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/routines/Routine.h"
#include "game/core/IStagePlayer.h"
#include "game/player/IWeaponInventory.h"

namespace oc {
class IAxisSource;
class AudioClip;
class AudioSource;
class Camera;
class CharacterController;
class ControllerInput;
class FreeClimb;
class Inventory;
class LineRenderer;
class Rigidbody;
class WeaponHolster;
struct DamageRecord;
}  // namespace oc
class CameraController;
class CharacterModelInfo;
class CrossHair;
class ExtraCharacterSkill;
class ExtraPlayerTraversal;
class PlayerMovement;
class TargetDetector;

class ExtraPlayerControl : public oc::Component, public IStagePlayer, public IWeaponInventory {
    OC_COMPONENT(ExtraPlayerControl)
public:
    // The ammunition type that marks the sniper rifle.
    static constexpr int kSniperAmmoType = 19;
    static constexpr double kSwitchLockSeconds = 3;

    oc::Ref<oc::Object> ModelHold;    // parent of the character bodies
    oc::Ref<oc::Object> glideCamPos;  // what the glide camera follows; scaled with the body height
    oc::Ref<CharacterModelInfo> currentModel;
    oc::Ref<oc::LineRenderer> grapplingHook;
    bool canSwitchWeapon = true;
    // Moves made through PlaceAt (spawn, respawn, arrival at a travel point); the session
    // checker takes any other jump of the player as a fault.
    int placements = 0;

    // Gathered at creation.
    oc::Ref<oc::CharacterController> characterController;
    oc::Ref<oc::Object> driveController;  // the vehicle driver, when vehicles exist
    oc::Ref<oc::Camera> mainCam;
    oc::Ref<CameraController> glideCam;
    oc::Ref<oc::ControllerInput> controllerInput;
    oc::Ref<oc::Rigidbody> rbody;
    oc::Ref<oc::FreeClimb> freeClimb;
    oc::Ref<oc::Inventory> itemManager;
    oc::Ref<oc::WeaponHolster> weaponVisual;
    oc::Ref<oc::AudioSource> audioSource;
    oc::Ref<TargetDetector> detector;
    oc::Ref<CrossHair> crosshair;
    oc::Ref<ExtraCharacterSkill> abilityManager;
    oc::Ref<ExtraPlayerTraversal> traversal;
    oc::Ref<PlayerMovement> movement;  // the one owner of the movement mode

    // The weapon selection window, opened on the switch-weapon input (its feature sets it).
    std::function<void()> openWeaponSelection;

    static void DeclareFields(oc::Fields<ExtraPlayerControl>& f);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // Puts a new instance of the body template on the player; earlier bodies are deactivated.
    void SwitchModel(const CharacterModelInfo& target) override;
    void ResetItemSlot();
    void SwitchNextWeapon() override;
    void SwitchViableWeapon() override;
    void ForceCancelAim();
    void ForceStartAim(bool drawWeapon);
    void OnDead();
    // Traversal operations and state, passed on to the traversal (idle without one).
    void StartGlide() override;
    void EndGlide();
    void StopGrappling();
    bool isHookAiming() const;
    bool hasHookAnchor() const;
    bool isGliding() const;

    // Input handlers.
    void OpenWeaponSelection();
    void AimInput();
    void ActiveCursor();
    // The attack button held: the controller shoots (or strikes) at its own rate until release.
    void AttackInput();
    void AttackReleased();
    bool aimMode() const;

    // IStagePlayer
    float CurrentHealth() const override;
    float MaxHealth() const override;
    void AddHealth(float amount) override;
    void GetInventoryItems(std::vector<ItemData>& out) const override;
    void ClearInventory() override;
    void AddInventoryItem(int id, int count) override;
    void SetImmortal(bool immortal) override;
    void PlaceAt(const oc::Vec3& position, const oc::Quat& rotation) override;
    bool IsMovementLockedByAnimation() const override;
    void SwitchToCurrentModel() override;
    oc::Object& PlayerObject() const override { return object(); }
    oc::Inventory* Items() const override;
    oc::ShooterComponent* Shooter() const override;
    const PlayerParts& Parts() const override;
    void UnlockAllAbilities() override;
    void SetWeaponSelectionOpener(std::function<void()> open) override { openWeaponSelection = std::move(open); }

    // IWeaponInventory
    oc::Event<int>& FinishEquipEvent() override;
    oc::Event<int>& UnequipEvent() override;
    int ValidWeaponSlotCount() const override;

private:
    // The parts record, refreshed and handed to the movement owner, the traversal and the
    // abilities (at creation, once the HUD's cross-hair is taken, after each body switch).
    void HandOutParts();
    void OnStartDamage(const oc::DamageRecord& damage);
    void OnFinishEquip(int id);
    void OnUnequip(int id);
    void OnJump();
    void SetAimButton(bool active);
    void PlayRandom(const std::vector<oc::AudioClip*>& clips, bool forced);
    bool SwitchBlocked() const;
    oc::Routine WaitLoadModel();
    oc::Routine WaitResetSwitchAccess();

    oc::RoutineHandle switchAccess_;
    // The controller's movement and camera axes, read from the input system.
    std::shared_ptr<oc::IAxisSource> axes_;
    oc::Event<int> noEquipEvent_;
    bool cursorLocked_ = false;
};
