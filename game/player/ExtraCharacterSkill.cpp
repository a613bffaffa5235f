/*
 * Turns four input events into the player's special abilities. Each start method checks that the
 * character is on foot and that a use is left, and asks for a rewarded video when none is. The
 * gunhead then runs from the late update against an end time, while the leap, the laser and the
 * push of the power shot run as routines across frames. Gunhead, laser and power shot share
 * targetPos and AimPoint, and the head and its weapon are cached until their objects go inactive.
 * OnStart has to come first, because it builds the layer mask and subscribes the handlers.
 */
#include "game/player/ExtraCharacterSkill.h"

#include <cmath>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CharacterModelInfo.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ParticleElement.h"
#include "game/core/SimpleParticleManager.h"
#include "game/core/HudViews.h"
#include "game/player/AbilityButtonUI.h"
#include "game/player/CrossHair.h"
#include "game/player/ExtraInputManager.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/player/PlayerMovement.h"
#include "game/player/LaserPosition.h"
#include "game/player/LockOnIndicator.h"
#include "game/services/MarlinAdManager.h"
#include "platform/character/CharacterController.h"
#include "platform/character/ControllerInput.h"
#include "platform/character/DamageRecord.h"
#include "platform/character/HealthComponent.h"
#include "platform/character/IDamageReceiver.h"
#include "platform/character/Projectile.h"
#include "platform/character/ProjectilePool.h"
#include "platform/character/ShooterWeapon.h"

OC_REGISTER_COMPONENT(ExtraCharacterSkill)

void ExtraCharacterSkill::DeclareFields(oc::Fields<ExtraCharacterSkill>& f) {
    f.Add("ability1UseCount", &ExtraCharacterSkill::ability1UseCount);
    f.Add("ability2UseCount", &ExtraCharacterSkill::ability2UseCount);
    f.Add("ability3UseCount", &ExtraCharacterSkill::ability3UseCount);
    f.Add("ability4UseCount", &ExtraCharacterSkill::ability4UseCount);
    f.Add("shootingTime", &ExtraCharacterSkill::shootingTime);
    f.Add("laserHitLayer", &ExtraCharacterSkill::laserHitLayer);
    f.Add("headAngleAdjust", &ExtraCharacterSkill::headAngleAdjust);
    f.Add("laserImpactPf", &ExtraCharacterSkill::laserImpactPf);
    f.Add("energyProjectile", &ExtraCharacterSkill::energyProjectile);
    f.Add("powerShotDamage", &ExtraCharacterSkill::powerShotDamage);
    f.Add("powerShotSpeed", &ExtraCharacterSkill::powerShotSpeed);
}

namespace {
// Null covers both no indicator and a hidden one, so callers need a single test before they aim at
// it.
LockOnIndicator* ShowingIndicator() {
    if (!LockOnIndicator::HaveInstance()) return nullptr;
    LockOnIndicator* i = LockOnIndicator::Instance();
    return i && i->isShowing() ? i : nullptr;
}
// Drops the height, so a rotation built from the result only turns the body about the vertical and
// never tilts it.
oc::Vec3 Flat(oc::Vec3 v) {
    v.y = 0;
    return v;
}
}  // namespace

// --- start-up ---------------------------------------------------------------------------------

void ExtraCharacterSkill::OnStart() {
    // The parts come from the control layer; a skill without one keeps only the camera.
    if (!parts.mainCam) parts.mainCam = oc::Camera::mainOf(engine());
    // The mask is built once here, so a later change to laserHitLayer does not reach the aim ray;
    // ExecutePowerShot passes the names themselves each time.
    laserMask_ = engine().layers().GetMask(laserHitLayer);

    virtualTarget = engine().world().CreateObject("VirtualTarget");

    // Each subscription here has its counterpart in OnDestroy; a new one must be added in both
    // places.
    ExtraInputManager* input = ExtraInputManager::Instance();
    input->Ability1Input.Subscribe(this, &ExtraCharacterSkill::ActivateGunheadAbility);
    input->Ability2Input.Subscribe(this, &ExtraCharacterSkill::StartLeap);
    input->Ability3Input.Subscribe(this, &ExtraCharacterSkill::ProcessLaser);
    input->Ability4Input.Subscribe(this, &ExtraCharacterSkill::StartPowerShot);
    StartRoutine(RegisterPowerShotEvent());

    // Until the tutorial key exists, the counts from the template are overwritten with 2 each;
    // afterwards they stay as loaded.
    if (!engine().prefs().HasKey("TutorialShown")) {
        ability1UseCount = ability2UseCount = ability3UseCount = ability4UseCount = kTutorialUses;
        RefreshAllDisplay();
    }
}

// Binds the animation event to ExecutePowerShot once the first frame has ended. StartPowerShot
// only plays the animation, so without a receiver on this object nothing here would spawn the
// projectile.
oc::Routine ExtraCharacterSkill::RegisterPowerShotEvent() {
    co_await oc::EndOfFrame();
    if (auto* receiver = GetComponent<oc::AnimationEventReceiver>()) {
        receiver->AddEvent("ExecutePowerShot",
                           [this](const oc::AnimationEvent& e) { ExecutePowerShot(e.functionName); });
        receiver->RegisterEvents();
    }
}

// At shutdown the manager may be gone already; asking for Instance then would create a new one
// just to unsubscribe from it.
void ExtraCharacterSkill::OnDestroy() {
    if (!ExtraInputManager::HaveInstance()) return;
    ExtraInputManager* input = ExtraInputManager::Instance();
    input->Ability1Input.Unsubscribe(this, &ExtraCharacterSkill::ActivateGunheadAbility);
    input->Ability2Input.Unsubscribe(this, &ExtraCharacterSkill::StartLeap);
    input->Ability3Input.Unsubscribe(this, &ExtraCharacterSkill::ProcessLaser);
    input->Ability4Input.Unsubscribe(this, &ExtraCharacterSkill::StartPowerShot);
}

// --- buttons and rewards ----------------------------------------------------------------------

AbilityButtonUI* ExtraCharacterSkill::Button(int number) const {
    // Abilities are numbered from 1 and the array from 0, so ability 4 is entry 3. There is no
    // range check: callers must pass 1 to 4, and must expect null for a button that is not set.
    return parts.hud.abilities[number - 1].get();
}

void ExtraCharacterSkill::UpdateButton(int number, int count) {
    if (AbilityButtonUI* b = Button(number)) b->UpdateDisplay(count);
}

void ExtraCharacterSkill::RefreshAllDisplay() {
    UpdateButton(1, ability1UseCount);
    UpdateButton(2, ability2UseCount);
    UpdateButton(3, ability3UseCount);
    UpdateButton(4, ability4UseCount);
}

// The press that leads here neither spends a use nor runs the ability; after the reward the player
// has to press again. The reward method is passed as a member pointer so that all four abilities
// share this path.
void ExtraCharacterSkill::RequestVideo(const char* placement, void (ExtraCharacterSkill::*reward)(int)) {
    oc::Ref<ExtraCharacterSkill> self(this);
    // The player may be gone by the time the video ends.
    auto onRewarded = [self, reward](int status) {
        if (ExtraCharacterSkill* s = self.get()) (s->*reward)(status);
    };
    // The callback has the same form on both routes, so a replacement set in requestVideo goes
    // through the same reward code as a real ad.
    if (requestVideo) requestVideo(onRewarded, placement);
    else Marlin::MarlinAdManager::ShowAdsReward(onRewarded, placement, true);
}

// A status of 0 means no reward and leaves the counter alone. Any other value sets the counter to
// 3 instead of adding 3, so a second callback cannot pile up uses. The other three reward methods
// follow the same rule.
void ExtraCharacterSkill::SendAbility1Reward(int status) {
    if (status == 0) return;
    ability1UseCount = kRefillUses;
    UpdateButton(1, ability1UseCount);
}

void ExtraCharacterSkill::SendLeapReward(int status) {
    if (status == 0) return;
    ability2UseCount = kRefillUses;
    UpdateButton(2, ability2UseCount);
}

void ExtraCharacterSkill::SendLaserReward(int status) {
    if (status == 0) return;
    ability3UseCount = kRefillUses;
    UpdateButton(3, ability3UseCount);
}

void ExtraCharacterSkill::SendPowerShotReward(int status) {
    if (status == 0) return;
    ability4UseCount = kRefillUses;
    UpdateButton(4, ability4UseCount);
}

// The counters are set, not raised: one that stands at 2 becomes 3, not 5.
void ExtraCharacterSkill::UnlockAllSkill() {
    ability1UseCount = ability2UseCount = ability3UseCount = ability4UseCount = kRefillUses;
    RefreshAllDisplay();
}

// --- aim --------------------------------------------------------------------------------------

oc::Vec2 ExtraCharacterSkill::CrossHairScreenPoint(const CrossHair* crosshair) {
    // Corners 0 and 2 lie on a diagonal, so their mean is the centre whatever the pivot: (100,
    // 200) and (140, 240) give (120, 220).
    if (crosshair && crosshair->rectTransform) {
        oc::Vec3 c[4];
        crosshair->rectTransform->GetWorldCorners(c);
        return oc::Vec2((c[0] + c[2]) * 0.5f);
    }
    // The cast comes before the division, so an odd width keeps its half pixel: 1081 gives 540.5.
    return oc::Vec2(static_cast<float>(oc::Screen::width()) / 2, static_cast<float>(oc::Screen::height()) / 2);
}

// Picks the ray in order of preference: lock-on indicator, cross-hair, then straight ahead from
// 1.5 above the player's origin when there is no camera. The indicator needs a head to start from;
// without one the choice falls through to the camera.
oc::Vec3 ExtraCharacterSkill::AimPoint(bool cast, oc::RaycastHit* hit) {
    oc::Ray ray;
    oc::Transform* h = Head();
    if (LockOnIndicator* indicator = ShowingIndicator(); indicator && h) {
        ray = oc::Ray(h->position(), indicator->transform().position() - h->position());
    } else if (parts.mainCam) {
        ray = parts.mainCam->ScreenPointToRay(oc::Vec3(CrossHairScreenPoint(parts.hud.crosshair.get()), 0));
    } else {
        ray = oc::Ray(transform().position() + oc::kUp * 1.5f, transform().forward());
    }
    oc::Vec3 point = ray.GetPoint(kAimDistance);
    if (!cast) return point;
    oc::RaycastHit found;
    // On a miss the far end of the ray stays the aim point and hit is left untouched, so callers
    // must pass a fresh hit and test its collider.
    if (auto* physics = engine().system<oc::Physics>(); physics && physics->Raycast(ray, found, kAimDistance, laserMask_)) {
        point = found.point;
        if (hit) *hit = found;
    }
    return point;
}

// An inactive cached head counts as gone, which is how a change of body is noticed. The current
// model's animator is asked before the one on this object. The result can be null, and callers
// check for it.
oc::Transform* ExtraCharacterSkill::Head() {
    if (head && head->activeInHierarchy()) return &head->transform();
    head = nullptr;
    oc::Transform* bone = nullptr;
    if (parts.control && parts.control->currentModel && parts.control->currentModel->animator)
        bone = parts.control->currentModel->animator->GetBoneTransform(oc::HumanBodyBones::Head);
    if (!bone)
        if (auto* anim = GetComponent<oc::Animator>()) bone = anim->GetBoneTransform(oc::HumanBodyBones::Head);
    if (bone) head = &bone->object();
    return bone;
}

void ExtraCharacterSkill::TurnHead(const oc::Vec3& at) {
    oc::Transform* h = Head();
    // A target that coincides with the head gives no direction to look in, so the head keeps its
    // rotation.
    if (h && glm::length(at - h->position()) > 1e-4f) h->LookAt(at);
}

// --- gunhead ----------------------------------------------------------------------------------

bool ExtraCharacterSkill::gunheadFiring() const { return engine().time().time() < timeToUseAbility; }

// Cached like the head. The search starts at the head bone, so a weapon held in the hand is not
// picked up.
oc::ShooterWeapon* ExtraCharacterSkill::Gunhead() {
    if (gunhead && gunhead->object().activeInHierarchy()) return gunhead.get();
    gunhead = nullptr;
    if (oc::Transform* h = Head()) gunhead = h->object().GetComponentInChildren<oc::ShooterWeapon>();
    return gunhead.get();
}

// The abilities belong to the character on foot: while the control layer is switched off
// (driving, the arrival flight) their inputs — the left stick's directions on a gamepad, which
// also steer a vehicle — do nothing.
bool ExtraCharacterSkill::OnFoot() const { return parts.control && parts.control->enabled(); }

void ExtraCharacterSkill::ActivateGunheadAbility() {
    if (!OnFoot()) return;
    // Tested before the counter, so a press during a running burst neither spends a use nor opens
    // a video.
    if (!enabled() || gunheadFiring()) return;
    if (ability1UseCount <= 0) return RequestVideo(kVideoAbility1, &ExtraCharacterSkill::SendAbility1Reward);
    // A body without a head weapon has no gunhead: nothing is spent.
    if (!Gunhead()) return;
    --ability1UseCount;
    UpdateButton(1, ability1UseCount);
    if (AbilityButtonUI* b = Button(1)) b->Deactive(shootingTime);
    // With shootingTime 8, a press at game time 100 fires until 108. The button is blocked for the
    // same span, and the head is kept turning until the same moment.
    timeToUseAbility = engine().time().time() + shootingTime;
    SetTimeToRotateHead(timeToUseAbility);
}

void ExtraCharacterSkill::OnLateUpdate() {
    const double now = engine().time().time();
    // The comparison includes equality because the laser asks only for the current time each
    // frame. During a burst the head turns to the targetPos of the previous frame, which is
    // renewed just below.
    if (now <= timeToRotateHead_) TurnHead(targetPos);
    if (now < timeToUseAbility) {
        targetPos = AimPoint(true);
        if (oc::Transform* h = Head()) {
            oc::Vec3 e = h->eulerAngles();
            // TurnHead has set the rotation afresh this frame, so the offset does not build up: a
            // pitch of 20 with an adjustment of 15 gives 5 every frame.
            e.x -= headAngleAdjust;
            h->SetEulerAngles(e);
        }
        // The weapon decides its own rate of fire; this only offers it a shot each frame. The root
        // object is passed along as the shooter.
        if (oc::ShooterWeapon* gun = Gunhead(); gun && gun->IsReadyToFire())
            gun->Shoot(targetPos, &transform().root().object());
    }
}

// --- leap -------------------------------------------------------------------------------------

oc::Transform* ExtraCharacterSkill::LeapTarget() {
    // Order of choice: the lock-on indicator, the cross-hair's current target, then a helper
    // object placed where the camera looks. The helper is created again if it is gone, so there is
    // a transform to return in each case.
    if (LockOnIndicator* indicator = ShowingIndicator()) return &indicator->transform();
    if (CrossHair* c = parts.hud.crosshair.get(); c && c->object().activeInHierarchy() && c->currentLockTarget)
        return &c->currentLockTarget->transform();
    if (!virtualTarget) virtualTarget = engine().world().CreateObject("VirtualTarget");
    oc::Transform& t = virtualTarget->transform();
    const oc::Vec3 forward = parts.mainCam ? parts.mainCam->transform().forward() : transform().forward();
    // This is the fallback of 75 m ahead of the player. If the camera ray below meets ground, the
    // helper moves to that point, which may be nearer or farther than 75 m.
    t.SetPosition(transform().position() + forward * kVirtualTargetDistance);
    if (parts.mainCam && parts.control && parts.controller) {
        oc::RaycastHit hit;
        auto* physics = engine().system<oc::Physics>();
        if (physics && physics->Raycast(parts.mainCam->transform().position(), forward, hit, oc::Physics::kInfinity,
                                        parts.controller->groundMask()))
            t.SetPosition(hit.point);
    }
    return &t;
}

void ExtraCharacterSkill::StartLeap() {
    if (!OnFoot()) return;
    if (ability2UseCount <= 0) return RequestVideo(kVideoAbility2, &ExtraCharacterSkill::SendLeapReward);
    oc::CharacterController* cc = parts.control ? parts.controller.get() : nullptr;
    // Admission is asked before anything is spent, so a leap refused by the current movement mode
    // costs no use.
    if (!cc || !parts.movement || !parts.movement->Admits(MovementMode::Leaping)) return;
    oc::Transform* target = LeapTarget();
    leap_ = StartRoutine(Leap(oc::Ref<oc::Object>(&target->object())));
    --ability2UseCount;
    UpdateButton(2, ability2UseCount);
}

// Dashes towards the target until the time limit runs out, then slams. The target is held as a Ref
// because it may be destroyed during the flight; aim then keeps its last position.
oc::Routine ExtraCharacterSkill::Leap(oc::Ref<oc::Object> target) {
    ExtraPlayerControl* pc = parts.control.get();
    oc::CharacterController* cc = pc ? parts.controller.get() : nullptr;
    oc::Rigidbody* body = parts.body.get();
    if (!pc || !cc || !body || !parts.movement) co_return;
    double limit = kLeapTimeLimit;
    pc->EndGlide();
    pc->ForceCancelAim();
    // Taken before the mode is requested. Each way out from here must give it back: the refused
    // request, the overruling mode in the callback, and the end of the slam.
    pc->HoldImmortal(IStagePlayer::ImmortalHold::Leap, true);
    // Ended by a mode that overrules it (a vehicle, a knock-down): no slam, no longer immortal.
    oc::Ref<ExtraCharacterSkill> self(this);
    // Stopping the routine means that nothing after its current wait runs, so the callback has to
    // drop the immortality itself. It goes through a Ref because it may be called after this
    // component is gone.
    const bool granted = parts.movement->Request(MovementMode::Leaping, [self] {
        ExtraCharacterSkill* s = self.get();
        if (!s) return;
        s->StopRoutine(s->leap_);
        if (ExtraPlayerControl* c = s->parts.control.get()) c->HoldImmortal(IStagePlayer::ImmortalHold::Leap, false);
    });
    if (!granted) {
        pc->HoldImmortal(IStagePlayer::ImmortalHold::Leap, false);
        co_return;
    }
    // Despite its name this is the target's position; the player's own is used only when the
    // target is already gone.
    const oc::Vec3 start = target ? target->transform().position() : transform().position();
    float groundHeight = start.y;
    oc::RaycastHit hit;
    // The dash heads for the ground below the target, not for the target itself: one hovering at
    // height 12 over ground at 2 gives 2. With no ground within 75 m the target's own height is
    // used. The height is measured once and not updated if the target moves.
    if (auto* physics = engine().system<oc::Physics>();
        physics && physics->Raycast(start, oc::Vec3(0, -1, 0), hit, kVirtualTargetDistance, cc->groundMask()))
        groundHeight = hit.point.y;
    auto* anim = GetComponent<oc::Animator>();
    if (anim) anim->Play("RushIn");

    oc::Vec3 aim = start;
    while (limit > 0) {
        if (target) aim = target->transform().position();
        const oc::Vec3 to = aim - transform().position();
        if (glm::length(Flat(to)) > 1e-4f) transform().SetRotation(oc::LookRotation(Flat(to)));
        // Near the target the remaining time is cut, never extended: with 1.1 s left at 7 m it
        // drops to 0.15 s. Without the second test it would be reset each frame and the dash would
        // not end while close.
        if (glm::length(to) < kLeapCloseDistance && limit > kLeapCloseTime) limit = kLeapCloseTime;
        const oc::Vec3 dir = oc::Vec3(aim.x, groundHeight, aim.z) - transform().position();
        // At 60 frames a second the factors below give 75 × 45 / 60 = 56.25 as speed, at 30 frames
        // 112.5.
        const float dt = static_cast<float>(engine().time().deltaTime());
        // Velocity from the frame time: the dash covers more ground at lower frame rates.
        body->velocity() = glm::length(dir) > 1e-5f ? glm::normalize(dir) * (kLeapSpeedFactor * kLeapEngageSpeed * dt)
                                                   : oc::Vec3(0);
        limit -= dt;
        co_await oc::NextFrame();
    }

    if (anim) anim->Play("Slam");
    if (SimpleParticleManager* fx = SimpleParticleManager::Instance(); fx && fx->dustFX)
        fx->Get(*fx->dustFX)->transform().SetPosition(transform().position());
    // Without this the body would carry the dash velocity into the slam. Immortality and the
    // movement mode last through the slam and are given up together after it.
    body->velocity() = oc::Vec3(0);
    co_await oc::WaitSeconds(kSlamSeconds);
    pc->HoldImmortal(IStagePlayer::ImmortalHold::Leap, false);
    parts.movement->Release(MovementMode::Leaping);
}

// --- laser ------------------------------------------------------------------------------------

void ExtraCharacterSkill::ProcessLaser(bool status) {
    if (!OnFoot()) return;
    if (!status) return;
    if (ability3UseCount <= 0) return RequestVideo(kVideoAbility3, &ExtraCharacterSkill::SendLaserReward);
    // The routine handle is the only lock against a second beam, so it has to be stored as soon as
    // the routine starts.
    if (laserRunning()) return;
    laserRoutine = StartRoutine(Laser());
    --ability3UseCount;
    UpdateButton(3, ability3UseCount);
    if (AbilityButtonUI* b = Button(3)) b->Deactive(kLaserSeconds);
}

// Runs on game time, with one aim, one damage record and one visual update per frame. At 60 frames
// a second a full beam resting on one target deals about 180 × 25 = 4500.
oc::Routine ExtraCharacterSkill::Laser() {
    if (parts.control) {
        parts.control->ForceCancelAim();
        parts.control->ForceStartAim(false);
    }
    const double end = engine().time().time() + kLaserSeconds;
    // The impact effect is fetched once and then kept; later beams only switch it on and off.
    if (!laserImpact && laserImpactPf)
        if (SimpleParticleManager* fx = SimpleParticleManager::Instance()) laserImpact = fx->Get(*laserImpactPf);
    if (laserImpact) laserImpact->object().SetActive(true);

    oc::Object* self = &transform().root().object();
    while (engine().time().time() < end) {
        // Declared inside the loop so that it starts empty each frame; a kept one would go on
        // damaging the last target after the beam had moved off it.
        oc::RaycastHit hit;
        targetPos = AimPoint(true, &hit);
        if (hit.collider)
            if (oc::IDamageReceiver* r = oc::IDamageReceiver::Find(hit.collider->object())) {
                oc::DamageRecord d;
                d.damageValue = kLaserDamage;
                d.sender = self;
                d.hitPosition = hit.point;
                d.ignoreDefence = true;
                r->TakeDamage(d);
            }
        // Asks for this frame only, so the head is released when the beam ends. A later time set
        // by a gunhead burst stays, since the setter only moves forward.
        SetTimeToRotateHead(engine().time().time());
        TurnHead(targetPos);
        if (laserPositions.empty())
            if (oc::Transform* h = Head())
                for (LaserPosition* l : h->object().GetComponentsInChildren<LaserPosition>()) laserPositions.emplace_back(l);
        // Emitters of a body that was swapped out are dropped here; once the list is empty, the
        // next frame collects those of the new head.
        std::erase_if(laserPositions, [](const oc::Ref<LaserPosition>& l) { return !l || !l->object().activeInHierarchy(); });
        for (const oc::Ref<LaserPosition>& l : laserPositions) l->ShotVisual(targetPos);
        if (laserImpact) laserImpact->transform().SetPosition(targetPos);
        co_await oc::NextFrame();
    }
    EndLaser();
}

// Serves both the beam's normal end and an early stop from outside, so the whole clean-up is here.
// It does not test for a running beam: a call without one still cancels the aim.
void ExtraCharacterSkill::EndLaser() {
    if (laserImpact) laserImpact->object().SetActive(false);
    if (parts.control) parts.control->ForceCancelAim();
    if (IsRoutineRunning(laserRoutine)) StopRoutine(laserRoutine);
    laserRoutine = {};
    // The body may have changed since the last frame, so dead entries go before the rest are
    // dereferenced.
    std::erase_if(laserPositions, [](const oc::Ref<LaserPosition>& l) { return !l || !l->object().activeInHierarchy(); });
    for (const oc::Ref<LaserPosition>& l : laserPositions) l->EndVisual();
}

// --- power shot -------------------------------------------------------------------------------

void ExtraCharacterSkill::StartPowerShot() {
    if (!OnFoot()) return;
    if (ability4UseCount <= 0) return RequestVideo(kVideoAbility4, &ExtraCharacterSkill::SendPowerShotReward);
    oc::CharacterController* cc = parts.control ? parts.controller.get() : nullptr;
    // A custom action already under way blocks the shot before a use is spent.
    if (!cc || cc->customAction) return;
    if (auto* anim = GetComponent<oc::Animator>()) anim->Play("PowerShot");
    // Only the direction to face is needed now, so no ray is cast; the exact point is worked out
    // when the animation event fires.
    targetPos = AimPoint(false);
    cc->LockAnimRotation(true, "PowerShot");
    const oc::Vec3 to = Flat(targetPos - transform().position());
    if (glm::length(to) > 1e-4f) transform().SetRotation(oc::LookRotation(to));
    --ability4UseCount;
    UpdateButton(4, ability4UseCount);
}

void ExtraCharacterSkill::ExecutePowerShot(const std::string&) {
    if (!energyProjectile) return;
    // Aimed again, because the camera or the target may have moved since the button was pressed.
    targetPos = AimPoint(true);
    oc::Transform* hand = nullptr;
    if (parts.control && parts.control->currentModel && parts.control->currentModel->rightArm)
        hand = &parts.control->currentModel->rightArm->transform();
    if (!hand) hand = &transform();
    oc::Projectile* p = oc::ProjectilePool::Spawn(engine(), *energyProjectile, hand->position(), hand->rotation());
    if (!p) return;
    oc::Object* self = &transform().root().object();
    p->SetHitLayers(laserHitLayer);
    // With falloff off and both limits equal, the damage is the same at any range: 500 by default.
    p->distanceFalloff = false;
    p->minDamage = p->maxDamage = powerShotDamage;
    const oc::Vec3 from = p->transform().position();
    // Launched at zero velocity; PushProjectile adds the real one shortly after.
    p->Launch(oc::Vec3(0), self, nullptr, from);
    const oc::Vec3 dir = targetPos - from;
    // If the aim point coincides with the spawn point there is no direction to normalise, so the
    // shot follows the hand's forward axis at the same speed.
    const oc::Vec3 v = glm::length(dir) > 1e-5f ? glm::normalize(dir) * powerShotSpeed : hand->forward() * powerShotSpeed;
    StartRoutine(PushProjectile(oc::Ref<oc::Object>(&p->object()), v));
}

oc::Routine ExtraCharacterSkill::PushProjectile(oc::Ref<oc::Object> projectile, oc::Vec3 velocity) {
    co_await oc::WaitSeconds(kPushDelay);
    // The projectile may have hit something or been switched off during the wait, so it is checked
    // again before use.
    if (!projectile || !projectile->activeInHierarchy()) co_return;
    auto* p = projectile->GetComponent<oc::Projectile>();
    if (!p) co_return;
    // The projectile's own velocity and that of its body are both raised, to keep them in step.
    // VelocityChange ignores mass, so the body gains exactly this velocity.
    p->velocity += velocity;
    if (auto* body = projectile->GetComponent<oc::Rigidbody>()) body->AddForce(velocity, oc::ForceMode::VelocityChange);
    p->transform().SetRotation(oc::LookRotation(velocity));
}
