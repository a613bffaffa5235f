/*
 * Chooses a lock-on target on a slow timer and moves the reticle every frame. Refresh caches the
 * screen measures and layer masks that the search reads, and OnEnable starts the search loop.
 * SearchTick and OnLateUpdate share currentLockTarget: the first picks it, the second follows it
 * and may clear it between two searches. Whether the shooter reticle is showing decides which of
 * the two lets a lock go.
 */
#include "game/player/CrossHair.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/ITargetable.h"

OC_REGISTER_COMPONENT(CrossHair)

void CrossHair::DeclareFields(oc::Fields<CrossHair>& f) {
    f.Add("range", &CrossHair::range);
    f.Add("lockOnLayerMask", &CrossHair::lockOnLayerMask);
    f.Add("obstacleLayerMask", &CrossHair::obstacleLayerMask);
    f.Add("targetTags", &CrossHair::targetTags);
    f.Add("hookCrossHair", &CrossHair::hookCrossHair);
    f.Add("shooterCrossHair", &CrossHair::shooterCrossHair);
    f.Add("shooterSRBackground", &CrossHair::shooterSRBackground);
}

void CrossHair::OnCreate() { Refresh(); }

void CrossHair::OnStart() { Refresh(); }

// The screen size is read only here, at creation and again at start. On a 1920 × 1080 screen
// centerPoint becomes (960, 540) and lockOnBox (480, 270, 2).
void CrossHair::Refresh() {
    rectTransform = GetComponent<oc::RectTransform>();
    if (rectTransform) targetLockZone = rectTransform->parentRectTransform();
    const float w = float(oc::Screen::width()), h = float(oc::Screen::height());
    centerPoint = oc::Vec2(w / 2, h / 2);
    lockOnBox = oc::Vec3(w / 4, h / 4, 2);
    lockOnMask_ = engine().layers().GetMask(lockOnLayerMask);
    obstacleMask_ = engine().layers().GetMask(obstacleLayerMask);
    enemyLayer_ = engine().layers().NameToLayer("Enemy");
}

void CrossHair::OnEnable() {
    mainCam = oc::Camera::main();
    // With no ticks left the first search after enabling is a full one, even if an old target is
    // still set.
    lockTicks_ = 0;
    StartRoutine(SearchLoop());
}

void CrossHair::Show(bool isHook, bool isSniper) {
    if (hookCrossHair) hookCrossHair->SetActive(isHook);
    if (isHook) {
        // Hiding the shooter reticle also makes ShooterShowing false, which switches SearchTick to
        // held locks and stops OnLateUpdate from moving the reticle.
        if (shooterCrossHair) shooterCrossHair->object().SetActive(false);
    } else {
        if (shooterSRBackground) shooterSRBackground->SetEnabled(isSniper);
        if (shooterCrossHair) shooterCrossHair->object().SetActive(!isSniper);
    }
    object().SetActive(true);
    Centre();
}

void CrossHair::Close() {
    object().SetActive(false);
    if (shooterSRBackground) shooterSRBackground->SetEnabled(false);
}

void CrossHair::Recoil() {
    if (shooterCrossHair) shooterCrossHair->Restart();
}

bool CrossHair::ShooterShowing() const { return shooterCrossHair && shooterCrossHair->object().activeInHierarchy(); }

void CrossHair::Centre() {
    if (rectTransform) rectTransform->transform().SetLocalPosition(oc::Vec3(0));
}

bool CrossHair::InZone(const oc::Vec3& screen) const {
    // A point behind the camera can still project to pixels inside the rectangle, so depth is
    // tested too. Without a zone nothing can be locked.
    return screen.z > 0 && targetLockZone && targetLockZone->ContainsScreenPoint(oc::Vec2(screen));
}

// A first hit on an object with one of targetTags counts as seen, and so does no hit at all. Needs
// mainCam, which SearchTick has made sure of before it calls.
bool CrossHair::IsBlocked(const oc::Vec3& point) const {
    const oc::Vec3 from = mainCam->transform().position();
    oc::RaycastHit hit;
    if (!oc::Physics::Instance().Raycast(from, point - from, hit, kVisibilityRange, obstacleMask_)) return false;
    return std::find(targetTags.begin(), targetTags.end(), hit.collider->object().tag()) == targetTags.end();
}

oc::Routine CrossHair::SearchLoop() {
    for (;;) {
        SearchTick();
        co_await oc::WaitSeconds(kSearchInterval);
    }
}

void CrossHair::SearchTick() {
    // A search sets lockTicks_ to 10; the next ten ticks count it down to 0 and return, and the
    // eleventh searches afresh. Without a target there is no hold, so every tick searches.
    if (currentLockTarget && lockTicks_ > 0 && !ShooterShowing()) {
        --lockTicks_;
        return;
    }
    currentLockTarget = nullptr;
    lockTicks_ = kLockTicks;
    if (!mainCam) mainCam = oc::Camera::main();
    if (!mainCam) return;
    const oc::Transform& cam = mainCam->transform();
    const oc::Vec3 origin = mainCam->ScreenToWorldPoint(oc::Vec3(centerPoint, 0));
    oc::Physics::Instance().BoxCastAll(origin, lockOnBox, cam.forward(), hits_, range, lockOnMask_);
    float best = 0;
    for (const oc::RaycastHit& hit : hits_) {
        if (!hit.collider) continue;
        auto* targetable = hit.collider->object().GetComponent<ITargetable>();
        if (!targetable) continue;
        oc::Transform* point = targetable->LockOnPoint();
        const oc::Vec3 p = point->position();
        if (IsBlocked(p)) continue;
        const oc::Vec3 screen = mainCam->WorldToScreenPoint(p);
        if (screen.z <= 0 || !InZone(screen)) continue;
        const float pixels = glm::distance(oc::Vec2(screen), centerPoint);
        // The first candidate passes because no target is set yet, so the starting value of best
        // does not matter.
        if (!currentLockTarget || pixels < best) {
            // The lock is the lock-on point's object, not the collider's, so OnLateUpdate tests
            // the layer of the point.
            currentLockTarget = &point->object();
            best = pixels;
        }
    }
}

void CrossHair::OnLateUpdate() {
    if (!ShooterShowing()) return;
    if (currentLockTarget && mainCam && currentLockTarget->layer() == enemyLayer_) {
        const oc::Vec3 screen = mainCam->WorldToScreenPoint(currentLockTarget->transform().position());
        oc::Vec2 local;
        if (InZone(screen) && targetLockZone->ScreenPointToLocalPoint(oc::Vec2(screen), local)) {
            // The zone is the reticle's parent, so a point local to the zone serves directly as
            // the reticle's local position.
            rectTransform->transform().SetLocalPosition(oc::Vec3(local, 0));
            return;
        }
    }
    // The lock stays empty until the next search tick picks again.
    currentLockTarget = nullptr;
    Centre();
}
