/*
 * Turns a projectile toward a locked target at intervals without changing its speed. OnEnable
 * picks the target once and starts Chase, which calls Steer until the target is gone. With no lock
 * at that moment the projectile is not steered at all.
 */
#include "game/player/BulletChase.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/HudViews.h"
#include "game/player/CrossHair.h"
#include "game/player/LockOnIndicator.h"

OC_REGISTER_COMPONENT(BulletChase)

void BulletChase::DeclareFields(oc::Fields<BulletChase>& f) {
    f.Add("chaseFrequency", &BulletChase::chaseFrequency);
    f.Add("rBody", &BulletChase::rBody);
}

// A showing lock marker wins, and the object it hangs under is the target; the cross-hair's lock
// counts only after that, and only while the cross-hair is active.
oc::Object* BulletChase::CurrentLock() {
    if (LockOnIndicator::HaveInstance()) {
        LockOnIndicator* marker = LockOnIndicator::Instance();
        oc::Transform* parent = marker->transform().parent();
        if (marker->isShowing() && parent) return &parent->object();
    }
    const PlayerHudView* hud = StageHud::Player();
    CrossHair* crosshair = hud ? hud->crosshair.get() : nullptr;
    if (crosshair && crosshair->object().activeInHierarchy()) return crosshair->currentLockTarget.get();
    return nullptr;
}

void BulletChase::OnEnable() {
    if (!rBody) rBody = GetComponent<oc::Rigidbody>();
    target = CurrentLock();
    if (target) StartRoutine(Chase());
}

oc::Routine BulletChase::Chase() {
    const oc::WaitSeconds wait(chaseFrequency > 0 ? chaseFrequency : 0.1);
    while (target) {
        Steer();
        co_await wait;
    }
}

void BulletChase::Steer() {
    const oc::Vec3 to = target->transform().position() - transform().position();
    // Practically on top of the target there is no direction to turn to.
    if (glm::dot(to, to) < 1e-8f) return;
    transform().SetRotation(oc::LookRotation(to));
    // The whole speed goes into the new heading: 20 m/s sideways becomes 20 m/s toward the target.
    if (rBody) rBody->velocity() = transform().forward() * glm::length(rBody->velocity());
}
