/*
 * Takes the player through a ride, from the offer at a vehicle's trigger to standing on foot
 * again. The trigger stores the vehicle's parts, an interact press starts a timed slide to the
 * handle, and events in the animation clips then call GetIn, ChangeDoorState and SwitchControl;
 * getting out goes through GetOut and SwitchControl(0). canEnter guards the way in and inVehicle
 * the way out. A vehicle destroyed during the ride skips the clips and goes through
 * OnVehicleDestruction, which also ends in SwitchControl(0).
 */
#include "game/vehicles/DriveVehicle.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/Joystick.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/HudViews.h"
#include "game/core/ScreenManager.h"
#include "game/player/ExtraInputManager.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/player/InteractBtn.h"
#include "game/player/TargetDetector.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/CarComponents.h"
#include "game/vehicles/ExtraVehicleControl.h"
#include "game/vehicles/VehicleEvents.h"
#include "game/vehicles/VehicleComponent.h"
#include "platform/character/CharacterController.h"
#include "platform/character/ControllerInput.h"
#include "platform/character/DamageRecord.h"
#include "platform/character/FreeClimb.h"
#include "platform/character/ThirdPersonCamera.h"
#include "platform/character/WeaponHolster.h"
#include "platform/vehicle/CarControl.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleManager.h"

OC_REGISTER_COMPONENT(DriveVehicle)

void DriveVehicle::DeclareFields(oc::Fields<DriveVehicle>& f) {
    f.Add("characterComponents", &DriveVehicle::characterComponents);
}

namespace {
// Null while the stage has no vehicle HUD; callers check for it.
InteractBtn* InteractButton() {
    const VehicleHudView* hud = StageHud::Vehicle();
    return hud ? hud->getIn.get() : nullptr;
}
}  // namespace

void DriveVehicle::OnCreate() { characterComponents.FillFrom(object()); }

void DriveVehicle::OnStart() {
    m_Animator = GetComponentInChildren<oc::Animator>();
    if (oc::Animator* a = m_Animator.get()) {
        // Remembers which animator was subscribed to, so that OnDestroy gives the token back to
        // that one whatever m_Animator holds by then.
        listening_ = a;
        animToken_ = a->eventFired.Subscribe([this](const oc::AnimationEvent& e) { OnAnimationEvent(e); });
    }
    if (ExtraInputManager* input = ExtraInputManager::Instance()) {
        // One press reaches both handlers, and each ignores it unless its own flag is set.
        // Boarding does not set inVehicle at once, so the press that gets the player in does not
        // also get it out.
        input->InteractInput.Subscribe(this, &DriveVehicle::GetInVehicle);
        input->InteractInput.Subscribe(this, &DriveVehicle::GetOutVehicle);
    }
}

void DriveVehicle::OnDestroy() {
    // Tested first so that teardown does not ask for an input manager that is already gone.
    if (ExtraInputManager::HaveInstance()) {
        ExtraInputManager* input = ExtraInputManager::Instance();
        input->InteractInput.Unsubscribe(this, &DriveVehicle::GetInVehicle);
        input->InteractInput.Unsubscribe(this, &DriveVehicle::GetOutVehicle);
    }
    if (oc::Animator* a = listening_.get()) a->eventFired.Unsubscribe(animToken_);
    UnsubscribeDestroyed();
}

void DriveVehicle::OnAnimationEvent(const oc::AnimationEvent& e) {
    // The strings must match the event names in the clips; others are ignored. For the door 1
    // opens and any other value closes, for the control 0 means on foot and any other value
    // driving.
    const std::string& n = e.functionName;
    if (n == "GetIn") GetIn();
    else if (n == "GetOut") GetOut();
    else if (n == "ChangeDoorState") ChangeDoorState(e.intParameter);
    else if (n == "SwitchControl") SwitchControl(e.intParameter);
}

// --- at a vehicle -----------------------------------------------------------------------------

void DriveVehicle::ShowInteract(bool show) {
    if (InteractBtn* b = InteractButton()) {
        if (show) b->Activate(true);
        else b->Deactivate();
    }
}

void DriveVehicle::OnTriggerEnter(oc::Collider& other) {
    if (!other.object().CompareTag("Vehicle")) return;
    // The vehicle the trigger belongs to (vehicles may be grouped under a scene object).
    auto* control = other.GetComponentInParent<ExtraVehicleControl>(true);
    // A vehicle about to blow up is not offered.
    if (!control || control->dying()) return;
    ShowInteract(true);
    // The tutorial appears at each offer until GetInVehicle has stored the key.
    if (!engine().prefs().HasKey(kFirstTimeDriveKey))
        if (InteractBtn* b = InteractButton(); b && b->vehicleBtn)
            ScreenManager::Instance()->Spotlight("FirstDriveTutorial", *b->vehicleBtn, 1, true, true, false);
    canEnter = true;
    // These references serve the whole ride, not just the offer: leaving the trigger clears
    // canEnter but keeps them. The vehicle entered last replaces the one before.
    vehicleControl = control;
    vehicleComponent = control->vehicleComponent;
    VehicleComponent* vc = vehicleComponent.get();
    handleTrigger = vc ? vc->handleTrigger : nullptr;
    sitPoint = vc ? vc->sitPoint : nullptr;
    m_AIVehicle = control->AIControl;
    // Whatever is not a car is treated as a bike. If the vehicle has no component at all,
    // handleTrigger is null and GetInVehicle refuses it.
    if (auto* car = dynamic_cast<CarComponents*>(vc)) {
        door = car->door;
        gettingOnCar = true;
        gettingOnBike = false;
        carControl = control->GetComponent<oc::CarControl>();
    } else {
        door = nullptr;
        carControl = nullptr;
        gettingOnCar = false;
        gettingOnBike = true;
    }
}

void DriveVehicle::OnTriggerExit(oc::Collider& other) {
    if (!other.object().CompareTag("Vehicle")) return;
    // Leaving the trigger of a vehicle that is no longer the one at hand (a second trigger
    // was entered since) leaves the offer of the other one standing.
    auto* control = other.GetComponentInParent<ExtraVehicleControl>(true);
    if (control && vehicleControl && control != vehicleControl.get()) return;
    ShowInteract(false);
    canEnter = false;
}

// --- getting in -------------------------------------------------------------------------------

void DriveVehicle::GetInVehicle() {
    // Order matters from here on: the player's parts are switched off before the slide to the
    // handle starts, and canEnter is cleared so that a second press cannot begin another boarding.
    if (!canEnter) return;
    // The trigger's vehicle may be gone since (blown up or recycled).
    if (!vehicleControl || !handleTrigger) {
        canEnter = false;
        return;
    }
    engine().prefs().SetInt(kFirstTimeDriveKey, 1);
    if (ScreenManager::HaveInstance()) ScreenManager::Instance()->EndSpotlight();
    if (auto* holster = GetComponent<oc::WeaponHolster>()) holster->ForceHideMelee();
    // Boarding: the camera still follows the input while the clip seats the player.
    ComponentsStatus(false, MovementMode::Boarding);
    // A get-out press left over from the last ride (pressed again while its clip ran) must not
    // end this one.
    if (oc::Animator* a = m_Animator.get()) a->ResetTrigger("GetOutVehicle");
    // A routine left over from an earlier boarding would ask for the seat and play its clip in the
    // middle of this one.
    StopRoutine(getIn_);
    getIn_ = StartRoutine(GetInRoutine(kGetInSeconds));
    canEnter = false;
    // Watched from boarding on, so a vehicle that blows up before the player sits is handled too.
    SubscribeDestroyed();
}

// Slides the player to the handle first, so the clip starts from the right spot. Seated is
// requested on top of Boarding, which stays requested until ComponentsStatus releases both. The
// rest of the ride's start is left to the clip's events.
oc::Routine DriveVehicle::GetInRoutine(double seconds) {
    SeatAt(handleTrigger.get(), seconds);
    co_await oc::WaitSeconds(seconds);
    if (PlayerMovement* m = characterComponents.movement.get()) m->Request(MovementMode::Seated);
    if (oc::Animator* a = m_Animator.get()) a->Play(gettingOnBike ? "StartDriveBike" : "StartDriveCar");
}

void DriveVehicle::SeatAt(oc::Object* spot, double seconds) {
    if (!spot) return;
    oc::Transform& t = transform();
    // With the parent set first, the tweens run in the spot's own space and end on it even if the
    // vehicle moves meanwhile. The quaternion is the identity, so the player ends up facing as the
    // spot does.
    t.SetParent(&spot->transform(), true);
    oc::Tweens::LocalMove(t, oc::Vec3(0), seconds);
    oc::Tweens::LocalRotate(t, oc::Quat(1, 0, 0, 0), seconds);
}

float DriveVehicle::ClipRemainder() const {
    const oc::Animator* a = m_Animator.get();
    if (!a || a->layerCount() == 0) return 0;
    const oc::AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
    // The whole part of normalizedTime counts finished loops, so only the fraction is used. A 2 s
    // clip at 1.25 leaves 2 × 0.75 = 1.5 s, and the factor 0.9 makes that 1.35 s, so the movement
    // ends just before the clip does.
    const float frac = s.normalizedTime - std::floor(s.normalizedTime);
    return s.length * (1 - frac) * 0.9f;
}

void DriveVehicle::ChangeDoorState(int open) {
    oc::Object* d = door.get();
    // Bikes have no door, so the event does nothing for them.
    if (!d) return;
    const oc::Vec3 e = d->transform().localEulerAngles();
    // Only the y angle changes, to 45 degrees open or 0 closed. The door moves whether or not
    // sound is on; the setting below affects only the noise.
    oc::Tweens::LocalEulerAngles(d->transform(), {e.x, open == 1 ? 45.0f : 0.0f, e.z}, ClipRemainder());
    if (engine().prefs().GetInt("SFX", 1) != 1) return;
    if (oc::CarControl* car = carControl.get()) {
        if (open == 1) car->PlayOpenDoor();
        else car->PlayCloseDoor();
    }
}

void DriveVehicle::GetIn() {
    VehicleComponent* vc = vehicleComponent.get();
    if (!vc) return;
    // The seat is emptied before the player starts sliding into it.
    vc->EmptyDriverSeat(&object());
    SeatAt(sitPoint.get(), ClipRemainder());
    oc::Object& vehicle = vc->object();
    // Read before the layer is overwritten, because GetOut has to restore it. With the "Player"
    // tag the ridden vehicle also fails the tag test in OnTriggerEnter, so it is not offered
    // during the ride.
    vehicleLayer_ = vehicle.layer();
    vehicle.SetTag("Player");
    vehicle.SetLayer(engine().layers().NameToLayer("Player"));
}

void DriveVehicle::SwitchControl(int controlMode) {
    // Set before the checks, so the flag follows the clip even when the controls or views needed
    // below are absent and the rest is skipped.
    inVehicle = controlMode != 0;
    oc::VehicleManager* vm = oc::VehicleManager::Instance();
    const std::optional<VehicleEvents::DrivingViews> views = VehicleEvents::Get().CurrentDrivingViews();
    if (!vm || !vm->drivingControls || !vm->characterControls || !views || !views->onFoot) return;
    const bool driving = controlMode != 0;
    vm->ShowCharacterControls(!driving);
    vm->ShowDrivingControls(driving);
    oc::Camera* main = oc::Camera::mainOf(engine());
    if (!driving && main) {
        // The third-person view takes over where the driving view looked, without a jump.
        views->onFoot->yaw = main->transform().eulerAngles().y;
    }
    // The two cameras swap, so the one not in use is turned off.
    views->onFoot->SetEnabled(!driving);
    if (oc::VehicleCamera* cam = views->driving) cam->SetEnabled(driving);
    if (driving) {
        // Clears a walking direction still held on the stick when the ride begins.
        if (oc::Joystick* stick = oc::Joystick::Find("Movement")) stick->Reset();
        if (oc::VehicleCamera* cam = views->driving) {
            if (VehicleComponent* vc = vehicleComponent.get()) {
                // Each vehicle brings its own framing, copied before the camera is given its
                // target.
                const CameraViewSetting& s = vc->cameraViewSetting;
                cam->cameraViews = s.cameraViews;
                cam->distance = s.distance;
                cam->height = s.height;
                cam->angle = s.Angle;
            }
            if (VehicleComponent* vc = vehicleComponent.get()) cam->SetTarget(&vc->object());
        }
        if (AIVehicle* ai = m_AIVehicle.get()) ai->setVehicleStatus(VehicleStatus::Player);
        return;
    }
    // The second of two steps: GetOut has already reported EmptyOn when the player started to
    // leave the seat.
    if (AIVehicle* ai = m_AIVehicle.get()) ai->setVehicleStatus(VehicleStatus::EmptyOff);
    ComponentsStatus(true);
    // A seating tween still running would go on moving the now unparented player towards the
    // world origin: it ends where it was heading.
    oc::Tweens::Kill(object(), true);
    transform().SetParent(nullptr, true);
    // Only the heading is kept, so the player stands upright even if the vehicle was tilted. It
    // faces where the camera looks or, without a camera, where it faced itself.
    const float yaw = main ? main->transform().eulerAngles().y : transform().eulerAngles().y;
    transform().SetRotation(oc::EulerToQuat({0, yaw, 0}));
    UnsubscribeDestroyed();
}

// --- getting out ------------------------------------------------------------------------------

void DriveVehicle::GetOutVehicle() {
    // Only starts the clip; its events do the actual getting out. Until GetOut runs inVehicle
    // stays true, so a repeated press can set the trigger again.
    if (!inVehicle) return;
    if (oc::Animator* a = m_Animator.get()) a->SetTrigger("GetOutVehicle");
}

void DriveVehicle::GetOut() {
    SeatAt(handleTrigger.get(), ClipRemainder());
    // Cleared at the start of the exit, so further presses are ignored while the clip finishes.
    inVehicle = false;
    if (AIVehicle* ai = m_AIVehicle.get()) ai->setVehicleStatus(VehicleStatus::EmptyOn);
    if (VehicleComponent* vc = vehicleComponent.get()) {
        oc::Object& vehicle = vc->object();
        // With this tag back, OnTriggerEnter can offer the vehicle again. A negative stored layer
        // means none was remembered, and the layer named "Vehicle" is used.
        vehicle.SetTag("Vehicle");
        // Back on the layer it had before the ride, so traffic rays and the ground check
        // see it again.
        vehicle.SetLayer(vehicleLayer_ >= 0 ? vehicleLayer_ : engine().layers().NameToLayer("Vehicle"));
    }
    if (oc::VehicleManager* vm = oc::VehicleManager::Instance()) vm->ResetInputs();
}

// --- the player's parts -----------------------------------------------------------------------

void DriveVehicle::ComponentsStatus(bool active, MovementMode seat) {
    // Called with false when boarding and with true when the ride ends. Ground state and
    // velocities are reset both ways, so neither a fall before the ride nor the vehicle's motion
    // after it carries over into the player's own movement.
    CharacterComponents& c = characterComponents;
    if (oc::NavMeshObstacle* o = c.myNavMeshObstacle.get()) o->SetEnabled(active);
    oc::ControllerInput* input = c.playerControl.get();
    // The controller comes from the input part when there is one, otherwise straight from the
    // player object.
    oc::CharacterController* cc = input ? input->cc() : GetComponent<oc::CharacterController>();
    if (oc::Animator* a = m_Animator.get()) {
        a->SetBool("IsGrounded", true);
        a->SetBool("Grounded", true);
        a->SetFloat("GroundDistance", 0);
    }
    if (cc) {
        cc->isGrounded = true;
        cc->verticalVelocity = 0;
        cc->groundDistance = 0;
    }
    // The controller, its input and the body's physics follow the seat's movement mode.
    if (PlayerMovement* m = c.movement.get()) {
        if (!active) {
            m->Request(seat);
        } else {
            m->Release(seat);
            // A ride ends with both modes possibly requested, because the routine adds Seated
            // without releasing Boarding. Leaving either behind would keep the player in a seat
            // mode on foot.
            if (seat == MovementMode::Seated) m->Release(MovementMode::Boarding);
        }
    }
    if (oc::Rigidbody* b = c.myRigidbody.get()) b->velocity() = oc::Vec3(0);
    if (oc::Collider* col = c.myCollider.get()) col->SetEnabled(active);
    if (TargetDetector* d = c.detector.get()) d->object().SetActive(active);
    if (oc::FreeClimb* fc = c.freeClimb.get()) fc->SetEnabled(active);
    if (ExtraPlayerControl* p = c.extraPlayerControl.get()) p->SetEnabled(active);
}

// --- destruction ------------------------------------------------------------------------------

void DriveVehicle::SubscribeDestroyed() {
    // Dropping the old subscription first keeps it to one at a time, so a destruction is not
    // handled twice.
    UnsubscribeDestroyed();
    if (ExtraVehicleControl* v = vehicleControl.get()) {
        v->Destroyed.Subscribe(this, &DriveVehicle::OnVehicleDestruction);
        // Kept apart from vehicleControl, which a later trigger may replace; unsubscribing has to
        // reach the vehicle actually subscribed to.
        subscribedTo_ = v;
    }
}

void DriveVehicle::UnsubscribeDestroyed() {
    if (ExtraVehicleControl* v = subscribedTo_.get()) v->Destroyed.Unsubscribe(this, &DriveVehicle::OnVehicleDestruction);
    subscribedTo_ = nullptr;
}

void DriveVehicle::OnVehicleDestruction(bool fromDestroy) {
    oc::VehicleManager* vm = oc::VehicleManager::Instance();
    // SwitchControl(0) cannot finish without the vehicle manager and the views, so the ejection
    // does not start without them.
    if (!ExtraStageManager::HaveInstance() || !vm || !VehicleEvents::Get().CurrentDrivingViews() || fromDestroy || !vehicleControl) return;
    // A ride still starting stops here.
    StopRoutine(getIn_);
    // Unlike the call in SwitchControl, this stops the slide where it is and does not finish it;
    // the position is set just below anyway.
    oc::Tweens::Kill(object());
    if (oc::Animator* a = m_Animator.get()) a->Play("LandLow");
    transform().SetParent(nullptr, true);
    // Placed at the handle and raised by half a metre, outside the seat.
    if (oc::Object* h = handleTrigger.get()) transform().SetPosition(h->transform().position() + oc::Vec3(0, 0.5f, 0));
    // Has to come before the damage: it turns the collider back on and zeroes the body's velocity,
    // which would otherwise wipe out the push.
    SwitchControl(0);
    oc::DamageRecord d;
    d.damageValue = static_cast<int>(kEjectDamage);
    d.activeRagdoll = true;
    d.sender = &vehicleControl->object();
    const oc::Vec3 away = transform().position() - vehicleControl->transform().position();
    // A push of fixed strength 5 away from the vehicle: an offset of (6, 0, 8) gives (3, 0, 4). At
    // the vehicle's very origin there is no direction, and normalizing would give NaN, so the
    // force is zero.
    d.force = glm::length(away) > 1e-5f ? glm::normalize(away) * 5.0f : oc::Vec3(0);
    d.hitPosition = transform().position();
    oc::ControllerInput* input = characterComponents.playerControl.get();
    if (oc::CharacterController* cc = input ? input->cc() : GetComponent<oc::CharacterController>()) cc->TakeDamage(d);
    vm->ShowGetInButton(false);
    canEnter = false;
    // SwitchControl normally did this already; doing it again is harmless, since subscribedTo_ is
    // then null.
    UnsubscribeDestroyed();
}
