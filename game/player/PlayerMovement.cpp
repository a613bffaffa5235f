/*
 * Keeps one movement mode for the player and turns it into settings on the controller, input,
 * rigidbody and cameras. A request passes Admits, stores the new mode and its ender, lets the
 * replaced mode clean up, and then SetRow copies the table row onto the parts. Release goes back
 * without running an ender. Climb events enter through the same two calls, so a climb obeys the
 * same rule. The mode must change before any clean-up runs, since late releases are recognised by
 * comparing against it.
 */
#include "game/player/PlayerMovement.h"

#include <utility>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/effects/LineRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/player/CameraController.h"
#include "game/player/CustomRagdoll.h"
#include "platform/character/CharacterController.h"
#include "platform/character/ControllerInput.h"
#include "platform/character/FreeClimb.h"
#include "platform/character/ThirdPersonCamera.h"
#include "platform/character/WeaponHolster.h"

OC_REGISTER_COMPONENT(PlayerMovement)

bool PlayerParts::climbing() const { return climb && climb->isClimbing; }

namespace {

enum class View { Follow, Glide };

// What a mode sets on the player's parts. Climbing leaves the controller and gravity to the
// climb add-on (setsBody false).
struct Row {
    bool setsBody;
    // Read only when setsBody is true, as is gravity; kinematic is applied regardless, so going
    // from Seated to Climbing still makes the body non-kinematic.
    bool controller;
    bool input;
    bool lockInput;
    bool gravity;
    bool kinematic;
    bool strafe;  // strafing and turning with the camera
    bool customAction;
    bool shotInput;
    View view;
};

// Indexed by the enum's value, so the rows must stand in the order of MovementMode: Gliding is 4
// and reads the fifth row. The assert below checks the count, not the order.
constexpr Row kRows[] = {
    //        body  ctrl   input  lock   grav   kinem  strafe custom shot   view
    /*OnFoot*/ {true, true, true, false, true, false, false, false, true, View::Follow},
    /*HookAim*/ {true, true, true, false, true, false, true, false, false, View::Follow},
    /*HookThrow*/ {true, true, false, false, true, false, false, false, false, View::Follow},
    /*HookPull*/ {true, false, false, false, false, false, false, false, false, View::Follow},
    /*Gliding*/ {true, false, false, false, false, false, false, false, true, View::Glide},
    /*Leaping*/ {true, false, true, true, false, false, false, true, true, View::Follow},
    /*Climbing*/ {false, false, true, false, false, false, false, false, true, View::Follow},
    /*Boarding*/ {true, false, true, true, true, true, false, false, true, View::Follow},
    /*Seated*/ {true, false, false, false, true, true, false, false, true, View::Follow},
    /*Ragdoll*/ {true, true, true, false, true, false, false, false, true, View::Follow},
    /*Frozen*/ {true, false, false, false, true, true, false, false, true, View::Follow},
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == static_cast<int>(MovementMode::Frozen) + 1);

const Row& RowOf(MovementMode m) { return kRows[static_cast<int>(m)]; }

}  // namespace

const char* MovementModeName(MovementMode mode) {
    switch (mode) {
        case MovementMode::OnFoot: return "OnFoot";
        case MovementMode::HookAim: return "HookAim";
        case MovementMode::HookThrow: return "HookThrow";
        case MovementMode::HookPull: return "HookPull";
        case MovementMode::Gliding: return "Gliding";
        case MovementMode::Leaping: return "Leaping";
        case MovementMode::Climbing: return "Climbing";
        case MovementMode::Boarding: return "Boarding";
        case MovementMode::Seated: return "Seated";
        case MovementMode::Ragdoll: return "Ragdoll";
        case MovementMode::Frozen: return "Frozen";
    }
    return "?";
}

PlayerMovement& PlayerMovement::On(oc::Object& player) {
    if (PlayerMovement* m = player.GetComponent<PlayerMovement>()) return *m;
    return *player.AddComponent<PlayerMovement>();
}

// Fills only the empty parts, so references handed over earlier are kept. The glide camera is
// looked up on the main camera, and Refresh needs the climb part, hence the order.
void PlayerMovement::OnCreate() {
    PlayerParts& p = parts;
    p.movement = this;
    if (!p.controller) p.controller = GetComponent<oc::CharacterController>();
    if (!p.input) p.input = GetComponent<oc::ControllerInput>();
    if (!p.body) p.body = GetComponent<oc::Rigidbody>();
    if (!p.climb) p.climb = GetComponent<oc::FreeClimb>();
    if (!p.animator) p.animator = GetComponent<oc::Animator>();
    if (!p.weapons) p.weapons = GetComponent<oc::WeaponHolster>();
    if (!p.audio) p.audio = GetComponent<oc::AudioSource>();
    if (!p.mainCam) p.mainCam = oc::Camera::mainOf(engine());
    if (!p.glideCam && p.mainCam) p.glideCam = p.mainCam->GetComponent<CameraController>();
    Refresh();
}

void PlayerMovement::Refresh() {
    parts.movement = this;
    // The same add-on, or none before and after, needs nothing; subscribing again would run each
    // climb event twice.
    if (followed_.get() == parts.climb.get()) return;
    if (oc::FreeClimb* old = followed_.get()) {
        old->onEnterClimb.Unsubscribe(enterClimb_);
        old->onExitClimb.Unsubscribe(exitClimb_);
    }
    followed_ = parts.climb;
    if (oc::FreeClimb* climb = followed_.get()) {
        enterClimb_ = climb->onEnterClimb.Subscribe([this] { OnEnterClimb(); });
        exitClimb_ = climb->onExitClimb.Subscribe([this] { OnExitClimb(); });
    }
}

// The handlers hold a bare this, so they must be gone before the component is.
void PlayerMovement::OnDestroy() {
    if (oc::FreeClimb* climb = followed_.get()) {
        climb->onEnterClimb.Unsubscribe(enterClimb_);
        climb->onExitClimb.Unsubscribe(exitClimb_);
    }
}

// --- the rule -----------------------------------------------------------------------------------

PlayerMovement::Kind PlayerMovement::KindOf(MovementMode m) {
    switch (m) {
        case MovementMode::OnFoot: return Kind::Rest;
        case MovementMode::HookAim:
        case MovementMode::HookThrow:
        case MovementMode::HookPull:
        case MovementMode::Gliding:
        case MovementMode::Leaping: return Kind::Chosen;
        case MovementMode::Climbing: return Kind::Climb;
        case MovementMode::Boarding:
        case MovementMode::Seated:
        case MovementMode::Ragdoll:
        case MovementMode::Frozen: return Kind::Imposed;
    }
    return Kind::Rest;
}

bool PlayerMovement::Continues(MovementMode from, MovementMode to) {
    auto hook = [](MovementMode m) {
        return m == MovementMode::HookAim || m == MovementMode::HookThrow || m == MovementMode::HookPull;
    };
    return hook(from) && hook(to);
}

bool PlayerMovement::Admits(MovementMode m) const {
    // Tested first, so the current mode can be asked for again even under a hold or during the
    // leap, when a different chosen mode is refused.
    if (m == mode_) return true;
    const Kind now = KindOf(mode_);
    switch (KindOf(m)) {
        case Kind::Rest: return true;
        case Kind::Imposed:
            // The seat holds the body: a knock-down there leaves it seated.
            return !(m == MovementMode::Ragdoll && (mode_ == MovementMode::Boarding || mode_ == MovementMode::Seated ||
                                                    mode_ == MovementMode::Frozen));
        case Kind::Chosen:
            // Gliding over HookAim passes all three tests; over Seated the first fails, over
            // Leaping the second, and with holds_ at 1 the third.
            return now != Kind::Imposed && mode_ != MovementMode::Leaping && !held();
        // Neither the leap nor a hold stops a climb.
        case Kind::Climb: return now != Kind::Imposed;
    }
    return false;
}

// The old ender is moved out and the new mode stored before anything is called, so an ender that
// releases its own mode finds another one current and changes nothing. Between hook phases the old
// ender is dropped without running, so each phase must bring its own with the request.
bool PlayerMovement::Request(MovementMode m, std::function<void()> onEnded) {
    if (!Admits(m)) return false;
    const MovementMode from = mode_;
    std::function<void()> ended = std::move(ender_);
    mode_ = m;
    ender_ = std::move(onEnded);
    if (from != m && !Continues(from, m)) {
        // The mode being ended cleans up after itself first; its release is then a no-op.
        if (from == MovementMode::Climbing && parts.climbing()) parts.climb->EndClimb(0);
        if (ended) ended();
    }
    // An ender may itself have asked for another mode; that inner request has already set its row,
    // and setting this one would overwrite it. The result is true even then.
    if (mode_ == m) SetRow(from, m);
    return true;
}

// The ender is dropped without being called: the holder that releases does its own cleaning up. A
// climb begun while Seated was refused by Admits, so leaving the seat checks the add-on's flag and
// goes to Climbing.
void PlayerMovement::Release(MovementMode m) {
    if (mode_ != m || m == MovementMode::OnFoot) return;
    // A climb the add-on began meanwhile keeps the body: back to it, not on foot.
    mode_ = m != MovementMode::Climbing && parts.climbing() ? MovementMode::Climbing : MovementMode::OnFoot;
    ender_ = nullptr;
    SetRow(m, mode_);
}

void PlayerMovement::Hold() {
    ++holds_;
    if (oc::ControllerInput* in = parts.input.get()) in->lockInput = true;
}

// A call without a hold is ignored, so the count cannot fall below zero. With two holders the
// first call leaves the lock on; the second restores the row's value, which is still locked for
// Leaping or Boarding.
void PlayerMovement::Unhold() {
    if (holds_ == 0) return;
    if (--holds_ == 0)
        if (oc::ControllerInput* in = parts.input.get()) in->lockInput = RowOf(mode_).lockInput;
}

void PlayerMovement::Apply() { SetRow(mode_, mode_); }

void PlayerMovement::SetRow(MovementMode from, MovementMode to) {
    const Row& r = RowOf(to);
    oc::CharacterController* cc = parts.controller.get();
    oc::ControllerInput* in = parts.input.get();
    oc::Rigidbody* body = parts.body.get();
    if (r.setsBody) {
        if (cc) cc->SetEnabled(r.controller);
        if (body) body->useGravity() = r.gravity;
    }
    if (in) {
        in->SetEnabled(r.input);
        // The hold is added here so that a mode change during it cannot unlock the input.
        in->lockInput = r.lockInput || held();
        in->shotInputEnabled = r.shotInput;
    }
    if (body) body->isKinematic() = r.kinematic;
    if (cc) {
        cc->isStrafing = r.strafe;
        cc->rotateWithCamera = r.strafe;
        cc->customAction = r.customAction;
    }
    // The view: the glide camera while gliding, the third-person camera once a glide ends.
    const View was = RowOf(from).view;
    // The from == to case serves Apply and a repeated request while gliding: a glide camera
    // exchanged meanwhile is set up as on entry. Changes between two follow modes leave both
    // cameras alone.
    if (r.view == View::Glide && (was != View::Glide || from == to)) {
        if (oc::ThirdPersonCamera* tp = in ? in->camera() : nullptr) tp->SetEnabled(false);
        if (CameraController* glide = parts.glideCam.get()) {
            if (parts.glideCamPos) glide->SetTargetFollow(parts.glideCamPos.get());
            glide->SetFollow(true);
            glide->SetEnabled(true);
        }
    } else if (r.view != View::Glide && was == View::Glide) {
        if (oc::ThirdPersonCamera* tp = in ? in->camera() : nullptr) tp->SetEnabled(true);
        if (CameraController* glide = parts.glideCam.get()) glide->SetEnabled(false);
    }
}

// --- climbing follows the add-on ----------------------------------------------------------------

void PlayerMovement::OnEnterClimb() { Request(MovementMode::Climbing); }

// When Request ends a climb, mode_ has already moved on, so an exit event arriving then changes
// nothing.
void PlayerMovement::OnExitClimb() { Release(MovementMode::Climbing); }

// --- controller operations ----------------------------------------------------------------------

void PlayerMovement::AirJump() {
    oc::CharacterController* cc = parts.controller.get();
    if (!cc) return;
    // Puts the controller in the state of one standing at the present height, so the jump is
    // measured from here.
    cc->isJumping = false;
    cc->verticalVelocity = 0;
    cc->heightReached = transform().position().y;
    cc->isGrounded = true;
    if (oc::Rigidbody* body = parts.body.get()) {
        oc::Vec3 move = cc->moveDirection;
        move.y = 0;
        oc::Vec3 flat = body->velocity();
        flat.y = 0;
        const float l = glm::length(move);
        // Turns the horizontal speed into the move direction: velocity (3, -5, 4) has flat length
        // 5, so a move of (0, 0, 2) gives (0, 0, 5). Without a move direction the velocity becomes
        // zero, which also avoids dividing by zero.
        body->velocity() = (l > 1e-6f ? move / l : oc::Vec3(0)) * glm::length(flat);
    }
    const oc::Vec3 saved = cc->input;
    // JumpInput runs with this fixed input whatever the player presses; the real one is put back
    // right after.
    cc->input = oc::Vec3(1, 1, 1);
    cc->JumpInput();
    cc->input = saved;
}

void PlayerMovement::PlaceAt(const oc::Vec3& position, const oc::Quat& rotation) {
    // Read before the move, because the ragdoll is given the old pose to follow from.
    const oc::Vec3 fromPosition = transform().position();
    const oc::Quat fromRotation = transform().rotation();
    transform().SetPositionAndRotation(position, rotation);
    // Without this the body would carry its old speed, such as a fall, into the new place.
    if (oc::Rigidbody* body = parts.body.get()) body->velocity() = oc::Vec3(0);
    if (CustomRagdoll* ragdoll = GetComponent<CustomRagdoll>()) ragdoll->FollowCharacter(fromPosition, fromRotation);
}
