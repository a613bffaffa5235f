/*
 * Collects lock-on points through a trigger and keeps the lock-on marker on the nearest visible
 * one. The trigger handlers change targetList between passes; the routine started on enable calls
 * SelectTarget, which first prunes that list, then measures what is left and moves or hides the
 * marker. Visibility is judged from the camera, distance from the player.
 */
#include "game/player/TargetDetector.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/ExtraStageManager.h"
#include "game/player/ITargetable.h"
#include "game/player/LockOnIndicator.h"

OC_REGISTER_COMPONENT(TargetDetector)

void TargetDetector::DeclareFields(oc::Fields<TargetDetector>& f) {
    f.Add("obstacleLayerMask", &TargetDetector::obstacleLayerMask);
    f.Add("targetTags", &TargetDetector::targetTags);
}

void TargetDetector::OnEnable() {
    mainCam = oc::Camera::main();
    obstacleMask_ = engine().layers().GetMask(obstacleLayerMask);
    enemyLayer_ = engine().layers().NameToLayer("Enemy");
    // The list was emptied when disabled: turning the trigger off and on makes physics report
    // everything inside it as entering again.
    if (auto* trigger = GetComponent<oc::Collider>(); trigger && trigger->enabled()) {
        trigger->SetEnabled(false);
        trigger->SetEnabled(true);
    }
    StartRoutine(SelectionLoop());
}

void TargetDetector::OnDisable() {
    targetList.clear();
    if (LockOnIndicator::HaveInstance()) LockOnIndicator::Instance()->Hide();
}

// The search goes up to the collider's root and down to a targetable, so a body with several
// colliders leads to one point, which the find below lists once.
void TargetDetector::OnTriggerEnter(oc::Collider& other) {
    auto* targetable = other.transform().root().object().GetComponentInChildren<ITargetable>(true);
    if (!targetable) return;
    oc::Object* point = &targetable->LockOnPoint()->object();
    const oc::Ref<oc::Object> ref(point);  // a bare pointer against references is ambiguous to clang
    if (std::find(targetList.begin(), targetList.end(), ref) == targetList.end()) targetList.push_back(ref);
}

void TargetDetector::OnTriggerExit(oc::Collider& other) {
    auto* targetable = other.transform().root().object().GetComponentInChildren<ITargetable>(true);
    if (!targetable) return;
    const oc::Object* point = &targetable->LockOnPoint()->object();
    std::erase_if(targetList, [point](const oc::Ref<oc::Object>& r) { return r.get() == point; });
}

oc::Routine TargetDetector::SelectionLoop() {
    // Passes start once the stage manager exists, since it supplies the player from whom distances
    // are measured; the first then runs at once, not after an interval.
    co_await oc::WaitUntil([] { return ExtraStageManager::Instance() != nullptr; });
    for (;;) {
        SelectTarget();
        co_await oc::WaitSeconds(kSelectionInterval);
    }
}

oc::Vec3 TargetDetector::PlayerPosition() const {
    ExtraStageManager* stage = ExtraStageManager::Instance();
    if (IStagePlayer* player = stage ? stage->player.get() : nullptr) return player->PlayerObject().transform().position();
    return transform().root().position();
}

bool TargetDetector::IsVisible(const oc::Object& point) const {
    // Without a camera no point counts as hidden, so the nearest wins by distance alone.
    if (!mainCam) return true;
    const oc::Vec3 from = mainCam->transform().position();
    oc::RaycastHit hit;
    if (!oc::Physics::Instance().Raycast(from, point.transform().position() - from, hit, kVisibilityRange, obstacleMask_))
        return true;
    const oc::Object& hitObject = hit.collider->object();
    // A wall hit first hides the target unless the wall's tag is listed; the target's own
    // collider, if it carries a listed tag, does not.
    return std::find(targetTags.begin(), targetTags.end(), hitObject.tag()) != targetTags.end();
}

void TargetDetector::SelectTarget() {
    if (!mainCam) mainCam = oc::Camera::main();
    // A parked (deactivated) target leaves no trigger exit behind: drop it here too.
    std::erase_if(targetList, [this](const oc::Ref<oc::Object>& r) {
        // The null test goes first because the other two dereference, and the loop below relies on
        // it as well. The layer tested is that of the lock-on point itself, not of its root.
        return !r || r->layer() != enemyLayer_ || !r->activeInHierarchy();
    });
    const oc::Vec3 player = PlayerPosition();
    float best = std::numeric_limits<float>::infinity();
    oc::Object* choice = nullptr;
    for (const oc::Ref<oc::Object>& entry : targetList) {
        if (!IsVisible(*entry)) continue;
        const float d = glm::distance(entry->transform().position(), player);
        // With distances 8, 5 and 5 the second entry is chosen: the strict test keeps the earlier
        // of equals.
        if (d < best) {
            best = d;
            choice = entry.get();
        }
    }
    if (choice) {
        if (LockOnIndicator* marker = LockOnIndicator::Instance()) marker->AttachTo(choice->transform());
    } else if (LockOnIndicator::HaveInstance()) {
        LockOnIndicator::Instance()->Hide();
    }
}
