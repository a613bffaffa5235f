/*
 * Drives a character's rigid body from an input vector read in the camera's horizontal frame. Each
 * physics step takes the body's vertical speed, checks the ground, settles the jump state and only
 * then sets velocity, facing, stamina and animator parameters, since the later parts use what the
 * earlier ones stored. JumpInput relies on the ground state left by the last step. OnLateUpdate
 * watches the animator's first layer and releases the rotation lock when the awaited state ends.
 */
#include "platform/character/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/character/CharacterLayers.h"
#include "platform/character/ThirdPersonCamera.h"

namespace oc {

OC_REGISTER_COMPONENT(CharacterController)

void CharacterController::OnCreate() {
    CharacterCore::OnCreate();
    if (!body) body = GetComponent<Rigidbody>();
    if (!body) Log::Warning("{}: CharacterController needs a Rigidbody; it will not move", object().name());
    else body->freezeRotation() = true;
    groundMask_ = character::MaskFromNames(engine(), groundLayers, object().name());
    stamina = std::clamp(stamina, 0.0f, maxStamina);
    heightReached = transform().position().y;
    if (!animator) animator = GetComponentInChildren<Animator>(true);
}

void CharacterController::CameraFrame(Vec3& forward, Vec3& right) const {
    const Transform* cam = cameraTransform ? &cameraTransform->transform() : nullptr;
    if (!cam) {
        // Looked up again at most once a second while the scene has none.
        const double now = engine().time().time();
        if (!sceneCamera_ && now - cameraLookupAt_ >= 1.0) {
            cameraLookupAt_ = now;
            sceneCamera_ = engine().world().FindObjectOfType<ThirdPersonCamera>();
        }
        if (ThirdPersonCamera* tp = sceneCamera_.get()) cam = &tp->transform();
    }
    forward = cam ? cam->forward() : kForward;
    forward.y = 0;
    if (glm::length(forward) < 1e-4f) forward = cam ? cam->up() * -1.0f : kForward;  // looking straight down
    forward.y = 0;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : kForward;
    // Forward turned a quarter turn about Y: (0, 0, 1) gives (1, 0, 0). It has unit length because
    // forward has.
    right = Vec3(forward.z, 0, -forward.x);
}

void CharacterController::GroundCheck() {
    Physics* ph = engine().system<Physics>();
    const Vec3 feet = transform().position();
    // The ray starts this far above the feet, so feet sunk slightly into the ground still find it.
    // A hit at 0.6 m means 0.1 m of air; one at 0.4 m is held at 0.
    constexpr float kLift = 0.5f;
    RaycastHit hit;
    if (ph && character::RaycastIgnoring(*ph, feet + kUp * kLift, -kUp, 1000.0f, groundMask_,
                                         &transform().root().object(), hit, scratch_)) {
        groundDistance = std::max(0.0f, hit.distance - kLift);
    } else {
        groundDistance = std::numeric_limits<float>::infinity();
    }
    // Rising faster than 0.5 m/s counts as airborne even near the ground, so the first steps of a
    // jump are not taken for a landing. Infinity, when nothing was hit, fails the first test.
    isGrounded = groundDistance <= groundCheckDistance && verticalVelocity <= 0.5f;
}

void CharacterController::Turn(const Vec3& towards, float dt) {
    Vec3 d = towards;
    d.y = 0;
    if (glm::length(d) < 1e-4f) return;
    const Quat want = LookRotation(glm::normalize(d));
    const Quat have = transform().rotation();
    const float angle = Angle(have, want);
    const float step = rotationSpeed * dt;
    transform().SetRotation(angle <= step || angle < 1e-3f ? want : glm::slerp(have, want, step / angle));
}

void CharacterController::OnPhysicsStep() {
    Rigidbody* b = body.get();
    if (!b || ragdolled) return;
    const float dt = static_cast<float>(engine().time().fixedDeltaTime());
    if (isDead()) {
        // A dead body stops sideways but keeps falling.
        if (!b->isKinematic()) b->velocity() = Vec3(0, b->velocity().y, 0);
        return;
    }
    verticalVelocity = b->velocity().y;
    GroundCheck();
    const float y = transform().position().y;
    if (isGrounded) {
        // A slow rise can still count as grounded, so the jump ends only once the body has stopped
        // rising. heightReached follows the feet on the ground and holds the peak in the air.
        if (isJumping && verticalVelocity <= 0) isJumping = false;
        if (!isJumping) heightReached = y;
    } else {
        heightReached = std::max(heightReached, y);
    }

    // Input in the camera's horizontal frame.
    Vec3 fwd, right;
    CameraFrame(fwd, right);
    Vec3 in(std::clamp(input.x, -1.0f, 1.0f), 0, std::clamp(input.z, -1.0f, 1.0f));
    inputMagnitude = std::min(1.0f, glm::length(in));
    moveDirection = fwd * in.z + right * in.x;
    // A diagonal input of (1, 1) is 1.41 long; cutting it to 1 keeps diagonals from counting for
    // more.
    if (glm::length(moveDirection) > 1) moveDirection = glm::normalize(moveDirection);

    if (!customAction && !b->isKinematic()) {
        Vec3 v(0);
        if (!lockAnimMovement && inputMagnitude > 1e-3f) {
            // Below runThreshold the walk speed scales with the input: with a threshold of 0.5, an
            // input of 0.25 gives half of walkSpeed, and 0.5 jumps to runSpeed.
            const float speed = inputMagnitude >= runThreshold
                                    ? runSpeed
                                    : walkSpeed * std::min(1.0f, inputMagnitude / std::max(runThreshold, 1e-3f));
            v = glm::normalize(moveDirection) * speed;
        }
        b->velocity() = Vec3(v.x, b->velocity().y, v.z);
        if (!isGrounded && gravityMultiplier > 1) {
            const float g = engine().system<Physics>() ? engine().system<Physics>()->gravity.y : -9.81f;
            // Physics applies gravity once itself, so only the surplus is added: a multiplier of 2
            // at -9.81 and 0.02 s adds about -0.2 m/s per step.
            b->velocity().y += (gravityMultiplier - 1) * g * dt;
        }
    }
    if (!lockAnimRotation && !customAction) {
        // Strafing faces the camera's heading even at rest; otherwise the character turns only
        // while moving and keeps its last facing when it stops.
        if (isStrafing || rotateWithCamera) Turn(fwd, dt);
        else if (!lockAnimMovement && inputMagnitude > 1e-3f) Turn(moveDirection, dt);
    }
    if (engine().time().time() - lastJump_ >= staminaRegenDelay)
        stamina = std::min(maxStamina, stamina + staminaRegen * dt);
    if (Animator* a = animator.get()) {
        a->SetFloat("InputMagnitude", lockAnimMovement ? 0.0f : inputMagnitude);
        a->SetBool("IsGrounded", isGrounded);
        // The animator gets a finite 100 in place of infinity when there is no ground below.
        a->SetFloat("GroundDistance", std::isinf(groundDistance) ? 100.0f : groundDistance);
        a->SetFloat("VerticalVelocity", verticalVelocity);
        a->SetBool("IsStrafing", isStrafing);
    }
}

void CharacterController::OnLateUpdate() {
    Animator* a = animator.get();
    if (!a || !a->isActiveAndEnabled() || a->layerCount() == 0) return;
    AnimatorStateInfo now = a->GetCurrentAnimatorStateInfo(0);
    // A state's end is seen as a change of name between two looks, and an empty cached name
    // reports none. The cache is replaced after the call because the call passes the old name.
    if (!animatorState.name.empty() && now.name != animatorState.name) OnAnimationStateEnd(animatorState.name);
    animatorState = std::move(now);
}

bool CharacterController::JumpInput() {
    Rigidbody* b = body.get();
    if (!b || !isActiveAndEnabled() || isDead() || ragdolled || customAction || lockAnimMovement) return false;
    if (!isGrounded || isJumping || stamina < jumpStamina) return false;
    // From v² = 2gh: with 9.81, a multiplier of 2 and a height of 1.2 m, the take-off speed is
    // about 6.9 m/s. The multiplier has to match the surplus gravity in OnPhysicsStep, or the jump
    // would miss its height.
    const float g = engine().system<Physics>() ? std::abs(engine().system<Physics>()->gravity.y) : 9.81f;
    // Rise to jumpHeight under the airborne gravity.
    const float up = std::sqrt(2 * g * std::max(1.0f, gravityMultiplier) * jumpHeight);
    b->velocity().y = up;
    verticalVelocity = up;
    stamina -= jumpStamina;
    lastJump_ = engine().time().time();
    isJumping = true;
    // Cleared at once, so a second call before the next physics step is refused.
    isGrounded = false;
    heightReached = transform().position().y;
    onJump.Raise();
    return true;
}

void CharacterController::LockAnimRotation(bool lock, const std::string& untilStateEnds) {
    lockAnimRotation = lock;
    lockRotationUntilState = lock ? untilStateEnds : std::string();
}

void CharacterController::OnAnimationStateEnd(const std::string& state) {
    if (!lockAnimRotation) return;
    // A lock set without a state name lasts until a state in releaseRotationLockOn ends or the
    // lock is lifted by a call.
    if ((!lockRotationUntilState.empty() && state == lockRotationUntilState) ||
        std::find(releaseRotationLockOn.begin(), releaseRotationLockOn.end(), state) != releaseRotationLockOn.end())
        LockAnimRotation(false);
}

void CharacterController::ReinitAnimatorStateCache() { animatorState = AnimatorStateInfo{}; }

void CharacterController::OnRagdollChanged(bool down) {
    if (down) {
        // Steps are skipped while knocked down; input left over would set the character walking as
        // it gets up.
        input = Vec3(0);
        isJumping = false;
        customAction = false;
    }
}

void CharacterController::OnCharacterDead() {
    input = Vec3(0);
    customAction = false;
}

}  // namespace oc
