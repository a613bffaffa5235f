/*
 * Moves the player by grappling hook, double jump and glide, and starts and announces climbs.
 * Input handlers begin a move after asking PlayerMovement for its mode, animation events carry the
 * hook throw on to its pull, and the physics step then steers the body until the move stops and
 * the mode is released. The per-frame ground probe feeds GroundDistance to the jump, glide and
 * landing decisions. The parts record has to be filled by ExtraPlayerControl first; until then
 * Active() is false and the input handlers start no move.
 */
#include "game/player/ExtraPlayerTraversal.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/effects/LineRenderer.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/ActivatibleButton.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/GlobalAudioManager.h"
#include "game/core/HudViews.h"
#include "game/core/ScreenManager.h"
#include "game/player/AbilityButtonUI.h"
#include "game/player/CameraController.h"
#include "game/player/CrossHair.h"
#include "game/player/ExtraCharacterSkill.h"
#include "game/player/ExtraInputManager.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/player/InteractBtn.h"
#include "game/player/JumpButtonUI.h"
#include "game/player/PlayerMovement.h"
#include "game/services/MarlinAdManager.h"
#include "game/services/VideoOfferPopup.h"
#include "game/services/AdsUIControl.h"
#include "platform/character/CharacterController.h"
#include "platform/character/ControllerInput.h"
#include "platform/character/FreeClimb.h"
#include "platform/character/ThirdPersonCamera.h"
#include "platform/character/WeaponHolster.h"

OC_REGISTER_COMPONENT(ExtraPlayerTraversal)

ExtraPlayerTraversal::ExtraPlayerTraversal() : GroundDistance(std::numeric_limits<float>::infinity()) {}

void ExtraPlayerTraversal::DeclareFields(oc::Fields<ExtraPlayerTraversal>& f) {
    f.Add("grappleLayer", &ExtraPlayerTraversal::grappleLayer);
    f.Add("minGrappleSpeed", &ExtraPlayerTraversal::minGrappleSpeed);
    f.Add("effectiveDistance", &ExtraPlayerTraversal::effectiveDistance);
    f.Add("grappleForce", &ExtraPlayerTraversal::grappleForce);
    f.Add("grappleSpeedLost", &ExtraPlayerTraversal::grappleSpeedLost);
    f.Add("grappleUseCount", &ExtraPlayerTraversal::grappleUseCount);
    f.Add("glideSpeed", &ExtraPlayerTraversal::glideSpeed);
    f.Add("glideFallSpeed", &ExtraPlayerTraversal::glideFallSpeed);
    f.Add("runSound", &ExtraPlayerTraversal::runSound);
}

namespace {
oc::Vec3 Flat(oc::Vec3 v) {
    v.y = 0;
    return v;
}
// Gives the level heading at length 1: (3, 4, 0) becomes (1, 0, 0). A vertical vector such as (0,
// 5, 0) gives zero instead of a division by zero, so callers test the length before LookRotation.
oc::Vec3 FlatNormal(const oc::Vec3& v) {
    const oc::Vec3 f = Flat(v);
    const float l = glm::length(f);
    return l > 1e-6f ? f / l : oc::Vec3(0);
}
}  // namespace

// --- start-up ---------------------------------------------------------------------------------

void ExtraPlayerTraversal::OnCreate() {
    // The layer name is turned into a mask once, so a later change of grappleLayer does not reach
    // the raycast.
    grappleMask_ = engine().layers().GetMask(grappleLayer);
    grappleArchonPoint = oc::Vec3(0);
    grapplePrep = false;
    ExtraInputManager* input = ExtraInputManager::Instance();
    input->GrappleInput.Subscribe(this, &ExtraPlayerTraversal::GrappleInput);
    input->JumpInput.Subscribe(this, &ExtraPlayerTraversal::JumpInput);
    input->AttackInput.Subscribe(this, &ExtraPlayerTraversal::AttackInput);
    input->InteractInput.Subscribe(this, &ExtraPlayerTraversal::InteractInput);
    if (auto* climb = GetComponent<oc::FreeClimb>()) climb->onEnterClimb.Subscribe(this, &ExtraPlayerTraversal::OnClimb);
}

void ExtraPlayerTraversal::OnStart() {
    // The throw and double-jump animations drive these.
    if (auto* receiver = GetComponent<oc::AnimationEventReceiver>()) {
        // StartGrapple merely sets the throw up; the line appears and the pull begins when the
        // animation raises these events, so the names must match those in the clips.
        receiver->AddEvent("ShootHook", [this](const oc::AnimationEvent&) { ShootHook(); });
        receiver->AddEvent("PullHook", [this](const oc::AnimationEvent&) { PullHook(); });
        receiver->AddEvent("EndJump", [this](const oc::AnimationEvent&) { EndJump(); });
    }
    // Replaces the configured number of uses until the tutorial has been recorded, and so has to
    // come before the count is shown.
    if (!engine().prefs().HasKey("TutorialShown")) grappleUseCount = kTutorialGrappleUses;
    ShowHookCount();
    // OnClimb stores this key, so the climb spotlight is offered until the player has climbed
    // once.
    showClimbTut = !engine().prefs().HasKey("FirstTimeClimb");
}

void ExtraPlayerTraversal::OnDestroy() {
    if (!ExtraInputManager::HaveInstance()) return;
    ExtraInputManager* input = ExtraInputManager::Instance();
    input->GrappleInput.Unsubscribe(this, &ExtraPlayerTraversal::GrappleInput);
    input->JumpInput.Unsubscribe(this, &ExtraPlayerTraversal::JumpInput);
    input->AttackInput.Unsubscribe(this, &ExtraPlayerTraversal::AttackInput);
    input->InteractInput.Unsubscribe(this, &ExtraPlayerTraversal::InteractInput);
}

// Once this is true a handler may use parts.control and parts.movement without testing them; the
// other parts still need their own test.
bool ExtraPlayerTraversal::Active() const { return enabled() && parts.control && parts.control->enabled() && parts.movement; }

bool ExtraPlayerTraversal::Climbing() const { return parts.climbing(); }

// A hook or glide overruled by another mode: its own state and visuals go, the new mode
// sets the body.
template <void (ExtraPlayerTraversal::*Clear)()>
std::function<void()> ExtraPlayerTraversal::Ender() {
    // PlayerMovement keeps the callback beyond this call, so it holds a Ref that can be tested
    // instead of a bare this. Pass ClearHook or ClearGlide, not StopGrappling or EndGlide, which
    // would release modes in the middle of the mode change.
    oc::Ref<ExtraPlayerTraversal> self(this);
    return [self] {
        if (ExtraPlayerTraversal* t = self.get()) (t->*Clear)();
    };
}

// --- HUD --------------------------------------------------------------------------------------

void ExtraPlayerTraversal::ShowHookCount() {
    if (AbilityButtonUI* b = parts.hud.hookUses.get()) b->UpdateDisplay(grappleUseCount);
}

void ExtraPlayerTraversal::SetButton(bool hook, bool active) {
    ActivatibleButton* b = hook ? parts.hud.hook.get() : parts.hud.glide.get();
    if (!b) return;
    if (active) b->Activate();
    else b->DeActivate();
}

JumpButtonUI* ExtraPlayerTraversal::JumpButton() const {
    return parts.hud.jump.get();
}

void ExtraPlayerTraversal::SetJumpCover(float fill) {
    // A tween still running would write over the fill set here.
    coverTween_.Kill();
    if (JumpButtonUI* b = JumpButton(); b && b->cover) b->cover->SetFillAmount(fill);
}

// --- grappling hook ---------------------------------------------------------------------------

void ExtraPlayerTraversal::GrappleInput() {
    if (!Active() || !parts.climb || Climbing() || hasAnchor() || gliding) return;
    oc::CharacterController* cc = parts.controller.get();
    if (!cc || cc->isDead()) return;
    // A second press while aiming the hook puts it away again, and no use is spent.
    if (grapplePrep) return StopGrappling();
    if (grappleUseCount <= 0) {
        // The answer comes later, when the player object may be gone, hence the Ref. The reward
        // refills the count and does not start the aim; that takes another press.
        oc::Ref<ExtraPlayerTraversal> self(this);
        auto onRewarded = [self](int status) {
            if (ExtraPlayerTraversal* t = self.get()) t->SendGrappleReward(status);
        };
        if (requestVideo) requestVideo(onRewarded, kVideoGrapple);
        else Marlin::MarlinAdManager::ShowAdsReward(onRewarded, kVideoGrapple, true);
        return;
    }
    // Asked before anything is changed, so a refusal leaves aim, weapons and reload as they were.
    if (!parts.movement->Admits(MovementMode::HookAim)) return;
    parts.control->ForceCancelAim();
    if (parts.weapons) parts.weapons->ForceHideWeapons();
    if (oc::ControllerInput* in = parts.input.get()) in->CancelReload();
    if (parts.crosshair) parts.crosshair->Show(true, false);
    parts.movement->Request(MovementMode::HookAim, Ender<&ExtraPlayerTraversal::ClearHook>());
    if (auto* anim = GetComponent<oc::Animator>()) {
        anim->SetBool("IsGrappling", true);
        anim->CrossFade("Prep Hook", 0.2f);
    }
    grapplePrep = true;
    SetButton(true, true);
}

void ExtraPlayerTraversal::SendGrappleReward(int status) {
    if (status == 0) return;
    // Sets the count and does not add to it; this is reached with no uses left. Status 0 means no
    // reward was earned.
    grappleUseCount = kRewardGrappleUses;
    ShowHookCount();
}

void ExtraPlayerTraversal::AttackInput() {
    // Runs on each attack press, even when the traversal is not active. A callback that has been
    // set takes the place of the popup.
    if (showUnlockSkillNotification) showUnlockSkillNotification();
    else if (AdsUIControl* ads = AdsUIControl::Instance(); ads && ads->unlockSkillNotification)
        if (auto* offer = ads->unlockSkillNotification->GetComponent<VideoOfferPopup>()) offer->Show();
    if (!Active()) return;
    oc::CharacterController* cc = parts.controller.get();
    // While the hook is aimed, the attack button is what throws it.
    if (cc && !cc->isDead() && grapplePrep) StartGrapple();
}

void ExtraPlayerTraversal::StartGrapple() {
    // When refused, nothing has been changed yet and the hook stays aimed.
    if (!parts.movement || !parts.movement->Request(MovementMode::HookThrow, Ender<&ExtraPlayerTraversal::ClearHook>()))
        return;
    if (parts.crosshair) parts.crosshair->Close();
    if (oc::ControllerInput* in = parts.input.get()) in->ResetCameraState();
    oc::Camera* cam = parts.mainCam.get();
    if (cam) {
        // Faces the player along the camera's level heading. A camera looking straight down has
        // none, so the rotation is kept.
        const oc::Vec3 f = FlatNormal(cam->transform().forward());
        if (glm::length(f) > 0) transform().SetRotation(oc::LookRotation(f));
        const oc::Ray ray = cam->ScreenPointToRay(oc::Vec3(ExtraCharacterSkill::CrossHairScreenPoint(parts.crosshair.get()), 0));
        oc::RaycastHit hit;
        auto* physics = engine().system<oc::Physics>();
        // The ray goes through the cross-hair's screen point, as far as the camera sees. A
        // collider tagged "Border" is treated as a miss.
        if (physics && physics->Raycast(ray, hit, cam->farClipPlane, grappleMask_, oc::QueryTriggerInteraction::Ignore) &&
            !hit.collider->object().CompareTag("Border")) {
            grappleArchonPoint = hit.point;
            // A use is spent on a hit alone. After a miss the throw still plays, but ShootHook
            // finds no anchor and stops the hook.
            --grappleUseCount;
            ShowHookCount();
            if (Climbing()) parts.climb->EndClimb(0.5f);
        }
    }
    if (auto* anim = GetComponent<oc::Animator>()) {
        anim->Play("ExitPrep");
        anim->CrossFade("Throw Hook", 0.2f);
    }
}

void ExtraPlayerTraversal::ShootHook() {
    if (!hasAnchor()) return StopGrappling();
    // Shown at the moment of release; OnLateUpdate keeps its two ends in place while there is an
    // anchor.
    if (parts.hookLine) parts.hookLine->SetEnabled(true);
}

void ExtraPlayerTraversal::PullHook() {
    if (!hasAnchor() || !parts.movement) return;
    // A refusal here has to undo the whole throw, since the anchor is already set and the line may
    // be showing.
    if (!parts.movement->Request(MovementMode::HookPull, Ender<&ExtraPlayerTraversal::ClearHook>())) return StopGrappling();
    // With this cleared, PullStep begins to drive the body and collisions begin to count.
    grapplePrep = false;
    // The contact grace is counted from the start of the pull and not from the button press.
    lastGrappleInput = engine().time().time();
    touched_ = false;
    oc::Rigidbody* body = parts.body.get();
    if (!body) return;
    const oc::Vec3 from = parts.hookLine ? parts.hookLine->transform().position() : transform().position();
    const oc::Vec3 d = grappleArchonPoint - from;
    const float len = glm::length(d);
    // The old motion is dropped so that the pull does not add to it. With the anchor practically
    // at the hand, the body just stays still.
    body->velocity() = oc::Vec3(0);
    if (len > 1e-5f) {
        // Nearer anchors pull more gently. With an effectiveDistance of 40 and a grappleForce of
        // 30, an anchor 20 away gives a share of 0.5 and a speed of 15, provided kMinPullShare is
        // no higher; from 40 on the share is 1. A distance setting of zero or less would break the
        // division, so it gives the full force.
        const float share = effectiveDistance > 0 ? std::clamp(len / effectiveDistance, kMinPullShare, 1.0f) : 1.0f;
        body->velocity() = grappleForce * share * (d / len);
    }
    const oc::Vec3 f = FlatNormal(d);
    if (glm::length(f) > 0) transform().SetRotation(oc::LookRotation(f));
}

void ExtraPlayerTraversal::PullStep(float dt) {
    const oc::Vec3 from = parts.hookLine ? parts.hookLine->transform().position() : transform().position();
    const oc::Vec3 d = grappleArchonPoint - from;
    const float len = glm::length(d);
    // Tested before grapplePrep, so an anchor within reach ends the hook even while the throw is
    // still playing.
    if (len <= kAnchorReach) return StopGrappling();
    if (grapplePrep) return;
    // A touch during the grace time is remembered and ends the pull once that time is over, even
    // if contact has been lost since.
    if (touched_ && engine().time().time() - lastGrappleInput > kContactGrace) return StopGrappling();
    oc::Rigidbody* body = parts.body.get();
    if (!body) return;
    const float now = glm::length(body->velocity());
    // Slows by grappleSpeedLost per second, down to the minimum. With a minimum of 10, a loss of
    // 20 and steps of 0.02 s, 15 becomes 14.6, while 10.1 would become 9.7 and is raised to 10
    // below.
    const float speed = now > minGrappleSpeed ? now - grappleSpeedLost * dt : minGrappleSpeed;
    // The direction is set anew each step, so gravity or a glancing contact cannot turn the player
    // away from the anchor.
    body->velocity() = std::max(speed, minGrappleSpeed) * (d / len);
}

void ExtraPlayerTraversal::OnCollisionEnter(const oc::Collision&) {
    if (!hasAnchor() || grapplePrep) return;
    // Contact right at the start, such as the ground underfoot, is just noted; PullStep acts on it
    // later.
    touched_ = true;
    if (engine().time().time() - lastGrappleInput > kContactGrace) StopGrappling();
}

void ExtraPlayerTraversal::StopGrappling() {
    // The hook may be in any of its three modes, so its own state is cleared first and then all
    // three are released.
    ClearHook();
    if (PlayerMovement* m = parts.movement.get()) {
        m->Release(MovementMode::HookAim);
        m->Release(MovementMode::HookThrow);
        m->Release(MovementMode::HookPull);
    }
}

// Shared by StopGrappling and the callback for an overruled hook, so it leaves the movement modes
// alone. It does not touch the velocity either; JumpInput and OnClimb set that to zero themselves.
void ExtraPlayerTraversal::ClearHook() {
    SetButton(true, false);
    if (parts.crosshair) parts.crosshair->Close();
    if (oc::ControllerInput* in = parts.input.get()) in->ResetCameraState();
    grapplePrep = false;
    grappleArchonPoint = oc::Vec3(0);
    touched_ = false;
    if (auto* anim = GetComponent<oc::Animator>()) anim->SetBool("IsGrappling", false);
    if (parts.hookLine) parts.hookLine->SetEnabled(false);
}

// --- jump -------------------------------------------------------------------------------------

void ExtraPlayerTraversal::JumpInput() {
    // One press is tried as double jump, ground jump, glide and hook release, in that order. From
    // the ground the first press jumps and arms the double jump, a second one after the delay
    // jumps in the air, a third above kGlideHeight opens the glide and a fourth closes it.
    if (!Active()) return;
    oc::CharacterController* cc = parts.controller.get();
    if (!cc || cc->isDead()) return;
    const double now = engine().time().time();
    oc::Rigidbody* body = parts.body.get();

    // A press that comes too early, or with too little stamina, leaves the double jump armed. The
    // glide branch below asks for it to be used up, so such a press does not open the glide by
    // mistake.
    if (doubleJumpAvailable && !hasAnchor() && cc->stamina >= cc->jumpStamina && now - lastJumpInput >= kDoubleJumpDelay &&
        GroundDistance > kGroundedDistance) {
        doubleJumpAvailable = false;
        if (Climbing()) return;
        SetJumpCover(1);
        parts.movement->AirJump();
        if (auto* anim = GetComponent<oc::Animator>()) {
            anim->SetBool("IsJumping", true);
            anim->CrossFadeInFixedTime("JumpDouble", 0.1f);
        }
        return;
    }
    if (GroundDistance <= kGroundedDistance) {
        // Further presses on the ground neither move lastJumpInput nor restart the cover while the
        // double jump is armed. The cover empties over the same delay that the double jump has to
        // wait.
        if (!doubleJumpAvailable) {
            doubleJumpAvailable = true;
            lastJumpInput = now;
            SetJumpCover(1);
            if (JumpButtonUI* b = JumpButton(); b && b->cover) coverTween_ = oc::Tweens::Fill(*b->cover, 0, kDoubleJumpDelay);
        }
        // The same press is the controller's own ground jump.
        if (parts.input) parts.input->JumpInput();
    }
    // Being one if-else, it cannot close the glide and open it again on the same press. After
    // closing, the player falls from rest.
    if (gliding) {
        EndGlide();
        if (body) body->velocity() = oc::Vec3(0);
    } else if (GroundDistance > kGlideHeight && !hasAnchor() && !Climbing() && !doubleJumpAvailable) {
        StartGlide();
    }
    // The ground branch above does not return, so a press while aiming the hook on the ground both
    // asks for a jump and puts the hook away.
    if (hasAnchor() || grapplePrep) {
        StopGrappling();
        if (body) body->velocity() = oc::Vec3(0);
    }
}

void ExtraPlayerTraversal::EndJump() {
    if (auto* anim = GetComponent<oc::Animator>()) anim->SetBool("IsJumping", false);
}

// --- glide ------------------------------------------------------------------------------------

void ExtraPlayerTraversal::StartGlide() {
    if (gliding || !parts.movement) return;
    if (!parts.movement->Request(MovementMode::Gliding, Ender<&ExtraPlayerTraversal::ClearGlide>())) return;
    // Set after the mode is granted; a refused glide changes neither state nor animation.
    gliding = true;
    if (auto* anim = GetComponent<oc::Animator>()) {
        anim->SetBool("IsGliding", true);
        anim->CrossFade("Start Glide", 0.1f);
    }
    // Drops the speed of the fall, which GlideStep then replaces with the steady sink.
    if (oc::Rigidbody* body = parts.body.get()) body->velocity() = oc::Vec3(0);
    SetButton(false, true);
}

void ExtraPlayerTraversal::EndGlide() {
    // The glide's own state goes first, so gliding is already false when the mode is released.
    ClearGlide();
    if (PlayerMovement* m = parts.movement.get()) m->Release(MovementMode::Gliding);
}

void ExtraPlayerTraversal::ClearGlide() {
    gliding = false;
    if (auto* anim = GetComponent<oc::Animator>()) anim->SetBool("IsGliding", false);
    SetButton(false, false);
}

void ExtraPlayerTraversal::GlideStep(float dt) {
    oc::Rigidbody* body = parts.body.get();
    oc::CharacterController* cc = parts.controller.get();
    if (!body) return;
    // The input component is off during a glide, so the axes are read by hand here.
    if (parts.input) parts.input->ReadMovementInput();
    oc::Vec3 in = cc ? oc::Vec3(cc->input.x, 0, cc->input.z) : oc::Vec3(0);
    if (glm::length(in) > 1e-6f) {
        in = glm::normalize(in);
        // Input is taken relative to the camera and flattened, so looking up or down does not
        // change the course. Without a camera the world axes are used.
        const oc::Quat camRot = parts.mainCam ? parts.mainCam->transform().rotation() : oc::Quat(1, 0, 0, 0);
        const oc::Vec3 g = FlatNormal(camRot * in);
        if (glm::length(g) > 0) {
            const oc::Quat want = oc::LookRotation(g);
            const oc::Quat have = body->rotation();
            // The absolute value is needed because a quaternion and its negative are the same
            // rotation; without it the turn could go the long way round. The limit of 1 keeps a
            // rounding error out of acos.
            const float angle = 2 * std::acos(std::min(1.0f, std::abs(glm::dot(have, want))));
            // Turns at a steady rate however large the angle is. At a rate of 2 and a step of 0.02
            // s, an angle of 0.4 gives a share of 0.1, a turn of 0.04 radians. A tiny angle is
            // finished at once, which avoids dividing by zero.
            const float t = angle > 1e-5f ? std::min(1.0f, kGlideTurnRate * dt / angle) : 1.0f;
            body->MoveRotation(glm::slerp(have, want, t));
            const float now = glm::length(body->velocity());
            // Closes a dt-sized share of the gap to glideSpeed: 4 towards 10 with a step of 0.02 s
            // gives 4.12. The course follows the input at once, while the body turns gradually.
            const float speed = now + (glideSpeed - now) * dt;
            body->velocity() = g * speed;
        }
    } else {
        // Without input a step of 0.02 s takes away a tenth of the speed. The clamp keeps steps
        // longer than 0.2 s from reversing the motion.
        const float k = std::clamp(5 * dt, 0.0f, 1.0f);
        body->velocity() = body->velocity() * (1 - k);
    }
    // Comes last because both branches above write the whole velocity; the sink is thus constant
    // and gravity does not build up.
    body->velocity().y = -glideFallSpeed;

    // The player must stay near the ground for the whole delay, and rising above it starts the
    // count again. A timer left at or below zero by the last landing fails the second test, so the
    // next glide's first step refills it.
    if (GroundDistance <= kGlideLandDistance && groundCheckDelay > 0) {
        groundCheckDelay -= dt;
        if (groundCheckDelay <= 0) EndGlide();
    } else {
        groundCheckDelay = kGlideLandDelay;
    }
}

// --- per step and per frame -------------------------------------------------------------------

void ExtraPlayerTraversal::OnPhysicsStep() {
    if (!Active()) return;
    const float dt = static_cast<float>(engine().time().fixedDeltaTime());
    if (hasAnchor()) PullStep(dt);
    if (gliding) GlideStep(dt);
}

void ExtraPlayerTraversal::PlayRunSound() {
    if (runSound.empty()) return;
    oc::AudioClip* clip = runSound[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(runSound.size())))];
    GlobalAudioManager::Instance()->PlaySound(clip, parts.audio.get(), false);
}

void ExtraPlayerTraversal::ProbeGround() {
    // The previous frame's distance; comparing it with the new one tells a landing from standing.
    const float p = GroundDistance;
    oc::CharacterController* cc = parts.controller.get();
    auto* physics = engine().system<oc::Physics>();
    oc::RaycastHit hit;
    const oc::Vec3 at = transform().position();
    const bool silent = !parts.audio || !parts.audio->isPlaying();
    const bool running = engine().time().timeScale() > 0.1;
    // The sphere starts one radius up, so its lowest point begins at the player's position.
    if (physics && physics->SphereCast(at + oc::kUp * kProbeRadius, kProbeRadius, oc::Vec3(0, -1, 0), hit,
                                       oc::Physics::kInfinity, cc ? cc->groundMask() : oc::Physics::kDefaultRaycastLayers,
                                       oc::QueryTriggerInteraction::Ignore)) {
        // Measured to the point of contact, sideways part included: an edge 0.3 to the side and
        // 0.4 below counts as 0.5.
        GroundDistance = glm::length(at - hit.point);
        if (p > kGroundedDistance && GroundDistance < kGroundedDistance && silent && running) PlayRunSound();
    } else {
        // With nothing below, the player counts as higher than each height limit, so a glide can
        // open.
        GroundDistance = std::numeric_limits<float>::infinity();
    }
    // The rest goes by the distance of the previous frame.
    const bool stillSilent = !parts.audio || !parts.audio->isPlaying();
    // Asked again because the landing sound may have started just above. While the player runs,
    // the next clip starts when the last has ended, and nothing plays while time is stopped or
    // nearly so.
    if (stillSilent && p < kGroundedDistance && cc && cc->inputMagnitude > 0.4f && running) PlayRunSound();
    // Landing disarms the double jump. The delay is needed because the feet are still near the
    // ground in the first frames after take-off, which would disarm it at once.
    if (p < kGroundedDistance && doubleJumpAvailable && engine().time().time() - lastJumpInput > kLandingDelay)
        doubleJumpAvailable = false;
    UpdateJumpButton(p);
}

void ExtraPlayerTraversal::UpdateJumpButton(float p) {
    JumpButtonUI* b = JumpButton();
    oc::CharacterController* cc = parts.controller.get();
    if (!b || !cc) return;
    const double since = engine().time().time() - lastJumpInput;
    const bool climbing = Climbing();
    const bool tired = cc->stamina < cc->jumpStamina;
    const float fill = b->cover ? b->cover->fillAmount() : 0;
    auto set = [&](float f, bool jumpIcon) {
        // A running tween owns the fill until it ends; the icon is switched regardless.
        if (b->cover && !coverTween_.IsActive()) b->cover->SetFillAmount(f);
        b->SwitchIcon(jumpIcon);
    };
    // The first matching case wins. Rested on the ground shows the jump icon uncovered, low in the
    // air with the double jump used up shows it covered, and above kGlideHeight the other icon
    // appears, where a press opens the glide. If no case fits, the button keeps its look.
    if (p < kGroundedDistance && since > kLandingDelay && !tired) set(0, true);
    else if ((gliding || climbing) && fill > 0) set(0, true);
    else if (p >= kGroundedDistance && p < kGlideHeight && !gliding && !doubleJumpAvailable && !climbing) set(1, true);
    else if (p < kGlideHeight && tired && !gliding && !climbing) set(1, true);
    else if (p > kGlideHeight && !doubleJumpAvailable && !gliding && !climbing) set(0, false);
}

void ExtraPlayerTraversal::UpdateClimbPrompt() {
    InteractBtn* btn = parts.hud.interact.get();
    oc::FreeClimb* climb = parts.climb.get();
    if (!btn || !climb) return;
    const bool showing = btn->object().activeSelf();
    const bool climbShowing = showing && btn->climbBtn && btn->climbBtn->object().activeSelf();
    const bool inReach = climb->climbableInReach();
    // Acts when the button is hidden, so the spotlight is asked for once per showing and another
    // prompt is not replaced. In the same way, only a showing climb prompt is taken down.
    if (inReach && !showing) {
        btn->Activate(false);
        if (showClimbTut && btn->climbBtn)
            focusing_ = ScreenManager::Instance()->Spotlight("ClimbTutorial", *btn->climbBtn, 1, true, true, false);
    } else if (!inReach && climbShowing) {
        btn->Deactivate();
    }
}

void ExtraPlayerTraversal::OnUpdate() {
    if (!Active()) return;
    ProbeGround();
    UpdateClimbPrompt();
}

void ExtraPlayerTraversal::OnLateUpdate() {
    if (!Active()) return;
    oc::ControllerInput* in = parts.input.get();
    if (!in || !in->camera()) return;
    // The input component is off while hooked or gliding: the camera still turns.
    if ((hasAnchor() || gliding) && !in->enabled()) in->ReadCameraInput();
    if (hasAnchor() && parts.hookLine) {
        oc::LineRenderer* line = parts.hookLine.get();
        // The anchor is a point in the world, so both ends are given in world space; the first
        // follows the line's own object as the body moves.
        line->useWorldSpace = true;
        if (line->positionCount() < 2) line->SetPositionCount(2);
        line->SetPosition(0, line->transform().position());
        line->SetPosition(1, grappleArchonPoint);
    }
}

// --- climbing ---------------------------------------------------------------------------------

void ExtraPlayerTraversal::InteractInput() {
    if (!Active()) return;
    InteractBtn* btn = parts.hud.interact.get();
    // A press does nothing here while the interact button shows something other than the climb.
    const bool climbShowing = btn && btn->object().activeSelf() && btn->climbBtn && btn->climbBtn->object().activeSelf();
    if (climbShowing && parts.climb && !Climbing()) parts.climb->StartClimb();
}

void ExtraPlayerTraversal::OnClimb() {
    if (showClimbTut) {
        showClimbTut = false;
        engine().prefs().SetInt("FirstTimeClimb", 1);
        // Ends the spotlight only if the climb prompt opened one, so that another one is left
        // alone.
        if (focusing_) {
            if (ScreenManager::HaveInstance()) ScreenManager::Instance()->EndSpotlight();
            focusing_ = false;
        }
    }
    // Stopping a hook that is still aimed or thrown clears its anchor too, so the anchor test
    // below is left for a pull under way.
    if (grapplePrep) StopGrappling();
    if (!parts.control) return;
    parts.control->ForceCancelAim();
    if (parts.weapons) parts.weapons->ForceHideWeapons();
    oc::Rigidbody* body = parts.body.get();
    if (hasAnchor()) {
        StopGrappling();
        // Keeps the speed of the pull from being carried into the climb.
        if (body) body->velocity() = oc::Vec3(0);
    }
    if (gliding) {
        EndGlide();
        if (body) body->velocity() = oc::Vec3(0);
    }
}
