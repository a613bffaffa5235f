#pragma once
// CharacterController: the player character's locomotion on a rigid body.
//
// Each physics step, while enabled, alive and not knocked down: a ground check (a ray down
// against groundLayers, skipping the character's own colliders); movement from the input
// (x right, z forward) relative to the camera's horizontal frame at walk speed, or run speed
// once the input magnitude reaches runThreshold; turning towards the move direction (or the
// camera's forward while strafing or rotating with the camera, never while the
// animation-driven rotation lock is held); extra gravity while airborne; stamina
// regeneration. A jump (JumpInput) needs the ground and jumpStamina of stamina; it spends the
// stamina and raises onJump. Movement is held still while an animation locks it; a custom
// action (an ability moving the body itself) leaves the velocity alone. Disabled, the
// controller does not touch the body at all (gliding, the hook and vehicles move it).
// The animator, when there is one, gets the parameters "InputMagnitude", "IsGrounded",
// "GroundDistance", "VerticalVelocity" and "IsStrafing" each physics step (unknown ones are
// ignored), and the end of its "PowerShot"-style states releases the rotation lock.

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RaycastHit.h"
#include "platform/character/CharacterCore.h"
#include "platform/character/ThirdPersonCamera.h"

namespace oc {

class CharacterController : public CharacterCore {
    OC_COMPONENT(CharacterController)
public:
    // --- tuning ---
    float walkSpeed = 2.5f;        // metres per second
    float runSpeed = 6;
    float runThreshold = 0.6f;     // input magnitude from which the character runs
    float rotationSpeed = 720;     // degrees per second
    float jumpHeight = 1.3f;       // metres
    float gravityMultiplier = 2;   // gravity while airborne, × the world's
    std::vector<std::string> groundLayers;  // empty: every raycast layer
    float groundCheckDistance = 0.15f;      // metres below the feet that count as ground
    float maxStamina = 100;
    float jumpStamina = 30;        // spent by each jump
    float staminaRegen = 25;       // per second
    float staminaRegenDelay = 0.8f; // seconds after a jump before stamina comes back
    Ref<Rigidbody> body;           // the same object's when not set
    Ref<Object> cameraTransform;   // movement is relative to it; the third-person camera when null

    // --- state (read and written by the game's control layer) ---
    float stamina = 100;
    bool isJumping = false;
    bool isGrounded = false;
    float verticalVelocity = 0;
    float heightReached = 0;       // highest point of the current jump (world y)
    float groundDistance = 0;      // metres from the feet to the ground; infinity without ground
    Vec3 input{0, 0, 0};           // x right, z forward, each in [-1, 1]
    Vec3 moveDirection{0, 0, 0};   // world, horizontal
    float inputMagnitude = 0;
    bool isStrafing = false;
    bool rotateWithCamera = false;
    bool customAction = false;
    bool lockAnimMovement = false; // an animation holds the character in place
    bool lockAnimRotation = false; // an animation owns the facing
    std::string lockRotationUntilState;  // the animation whose end releases lockAnimRotation
    // Animations whose end always releases lockAnimRotation, however it was set.
    std::vector<std::string> releaseRotationLockOn{"PowerShot"};

    Ref<Animator> animator;        // the same object's or a child's when not set
    // What the animator reported for its first layer at the last late update (the
    // controller's cache of state information); empty name until it first ran.
    AnimatorStateInfo animatorState;

    Event<> onJump;

    void SetInput(float x, float z) { input = Vec3(x, 0, z); }
    // The character's own jump input; false when it cannot jump now.
    bool JumpInput();
    // Holds the facing for an animation; the lock is released when that animation ends
    // (OnAnimationStateEnd) or by LockAnimRotation(false).
    void LockAnimRotation(bool lock, const std::string& untilStateEnds = "");
    // A state of the animator's first layer finished (the late update notices it).
    void OnAnimationStateEnd(const std::string& state);
    // Forgets the cached state (the animator's rig or states were swapped).
    void ReinitAnimatorStateCache();
    // Horizontal camera frame (forward, right) the input is read in.
    void CameraFrame(Vec3& forward, Vec3& right) const;

    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnLateUpdate() override;

    static void DeclareFields(Fields<CharacterController>& f) {
        f.AddBase<CharacterCore>();
        f.Add("walkSpeed", &CharacterController::walkSpeed);
        f.Add("runSpeed", &CharacterController::runSpeed);
        f.Add("runThreshold", &CharacterController::runThreshold);
        f.Add("rotationSpeed", &CharacterController::rotationSpeed);
        f.Add("jumpHeight", &CharacterController::jumpHeight);
        f.Add("gravityMultiplier", &CharacterController::gravityMultiplier);
        f.Add("groundLayers", &CharacterController::groundLayers);
        f.Add("groundCheckDistance", &CharacterController::groundCheckDistance);
        f.Add("maxStamina", &CharacterController::maxStamina);
        f.Add("jumpStamina", &CharacterController::jumpStamina);
        f.Add("staminaRegen", &CharacterController::staminaRegen);
        f.Add("staminaRegenDelay", &CharacterController::staminaRegenDelay);
        f.Add("stamina", &CharacterController::stamina);
        f.Add("body", &CharacterController::body);
        f.Add("cameraTransform", &CharacterController::cameraTransform);
        f.Add("animator", &CharacterController::animator);
        f.Add("releaseRotationLockOn", &CharacterController::releaseRotationLockOn);
    }

    std::uint32_t groundMask() const { return groundMask_; }

protected:
    void OnRagdollChanged(bool down) override;
    void OnCharacterDead() override;

private:
    void GroundCheck();
    void Turn(const Vec3& towards, float dt);
    std::uint32_t groundMask_ = ~0u;
    double lastJump_ = -1e9;
    mutable Ref<ThirdPersonCamera> sceneCamera_;
    mutable double cameraLookupAt_ = -1e9;
    std::vector<RaycastHit> scratch_;
};

}  // namespace oc
