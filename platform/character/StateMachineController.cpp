/*
 * Drives an AI character by a data-defined state graph. OnUpdate tests the current state's
 * transitions at intervals and runs its action every frame; ChangeState is the one way into a
 * state and performs the action's entry step. The target and danger live on the AIController,
 * which both conditions and actions read, so a condition that picks a target decides whom the
 * following action chases or attacks. A damage event only sets a flag, which waits for the next
 * transition check.
 */
#include "platform/character/StateMachineController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/character/AIController.h"
#include "platform/character/MeleeAttack.h"
#include "platform/character/ShooterWeapon.h"
#include "platform/character/Waypoint.h"
#include "platform/character/WaypointArea.h"

namespace oc {

OC_REGISTER_COMPONENT(StateMachineController)

void StateMachineController::OnCreate() {
    if (!ai) ai = GetComponent<AIController>();
    melee_ = GetComponentInChildren<MeleeAttack>(true);
    gun_ = GetComponentInChildren<ShooterWeapon>(true);
    if (behaviour)
        for (const auto& p : behaviour->Validate()) Log::Warning("AI behaviour \"{}\": {}", behaviour->name, p);
    if (AIController* a = ai.get())
        damageToken_ = a->onStartReceiveDamage.Subscribe([this](const DamageRecord&) { damaged_ = true; });
    // Room for the usual few targets, taken while the character is made (a spawn) rather than
    // at its first search.
    candidates_.reserve(kCandidatePlaces);
}

void StateMachineController::OnDestroy() {
    // The subscribed callback captures this object, so it must be removed before the object goes
    // away.
    if (AIController* a = ai.get()) a->onStartReceiveDamage.Unsubscribe(damageToken_);
}

void StateMachineController::OnStart() { Restart(); }

void StateMachineController::OnEnable() {
    // Coming back from the cache: begin afresh.
    if (!state_.empty()) Restart();
}

void StateMachineController::SetBehaviour(AIBehaviour* b) {
    behaviour = b;
    if (b)
        for (const auto& p : b->Validate()) Log::Warning("AI behaviour \"{}\": {}", b->name, p);
}

void StateMachineController::Restart() {
    // Cleared first so that a missing start state leaves current_ null, which keeps OnUpdate idle.
    state_.clear();
    current_ = nullptr;
    if (!behaviour) return;
    ChangeState(behaviour->startState);
}

void StateMachineController::ChangeState(const std::string& name) {
    if (!behaviour) return;
    const AIBehaviour::State* s = behaviour->FindState(name);
    if (!s) {
        Log::Warning("AI behaviour \"{}\" has no state \"{}\"", behaviour->name, name);
        // An unknown name leaves the current state, its timers and its action running untouched.
        return;
    }
    // current_ keeps the pointer FindState returned, so that state must stay in place while it is
    // current. It and action_ are set before EnterAction, which reads both.
    current_ = s;
    state_ = name;
    action_ = ParseAIAction(s->action);
    enteredAt_ = engine().time().time();
    // Zero makes a chase or flight plan its path on the first frame instead of waiting out the
    // previous state's interval.
    nextRepath_ = 0;
    // A blow taken in the previous state must not trigger a Damaged transition in the new one.
    damaged_ = false;
    EnterAction();
    // Raised last, so listeners see the new state fully entered; one that changes state again does
    // so from a complete state.
    onStateChanged.Raise(state_);
}

namespace {
// Having no target counts as dead. A CharacterCore decides if there is one, then a
// HealthComponent; an object with neither is dead once inactive in the hierarchy.
bool TargetDead(Object* t) {
    if (!t) return true;
    if (auto* c = t->GetComponentInChildren<CharacterCore>(true)) return c->isDead();
    if (auto* h = t->GetComponentInChildren<HealthComponent>(true)) return h->isDead();
    return !t->activeInHierarchy();
}
}  // namespace

Object* StateMachineController::FindTagged(float radius) {
    if (!behaviour) return nullptr;
    // Walking the world for tagged objects is the costly part; do it every 2 s at most.
    const double now = engine().time().time();
    // A change of tag refreshes at once; otherwise a newly tagged object can go unnoticed for up
    // to 2 s. Entries that died or were deactivated meanwhile are filtered out below.
    if (now - candidatesAt_ >= 2.0 || candidatesTag_ != behaviour->targetTag) {
        candidatesAt_ = now;
        candidatesTag_ = behaviour->targetTag;
        candidates_.clear();
        engine().world().FindObjectsWithTag(behaviour->targetTag, candidates_);
    }
    const Vec3 p = transform().position();
    Object* best = nullptr;
    // Starting at the radius makes one comparison serve as both range limit and nearest test: with
    // radius 10 and objects at 8, 12 and 5, bestD goes 10, 8, 5 and the 12 is rejected.
    float bestD = radius;
    for (const Ref<Object>& r : candidates_) {
        Object* o = r.get();
        if (!o || !o->activeInHierarchy()) continue;
        // Skips objects in this character's own hierarchy, which may carry the same tag.
        if (&o->transform().root() == &transform().root() || TargetDead(o)) continue;
        const float d = glm::length(o->transform().position() - p);
        if (d <= bestD) {
            best = o;
            bestD = d;
        }
    }
    return best;
}

Vec3 StateMachineController::AimPoint(const Object& target) const { return target.transform().position() + kUp * 1.2f; }


// Not a pure test: TargetInSight and Damaged may also set the controller's target. It needs a
// non-null ai, which OnUpdate checks before calling.
bool StateMachineController::Holds(const AIBehaviour::Transition& t) {
    AIController* a = ai.get();
    Object* target = a->currentTarget.get();
    const Vec3 p = transform().position();
    const auto dist = [&](Object* o) { return glm::length(o->transform().position() - p); };
    switch (ParseAICondition(t.condition)) {
        case AICondition::TargetInSight:
            // Decided by tag, distance and being alive; no ray is cast.
            if (Object* o = FindTagged(t.value)) {
                a->SetTarget(o);
                return true;
            }
            return false;
        case AICondition::TargetInRange: return target && dist(target) <= t.value;
        // The exact opposite of TargetInRange: at value 10, a distance of 10 is in range, and a
        // missing target is out of range.
        case AICondition::TargetOutOfRange: return !target || dist(target) > t.value;
        case AICondition::NoTarget: return !target;
        case AICondition::TargetDead: return TargetDead(target);
        case AICondition::Damaged:
            if (!damaged_) return false;
            // The source of danger becomes the target only when it has the target tag, but the
            // condition holds either way. The flag stays set until ChangeState clears it.
            if (Object* d = a->danger.get(); d && behaviour && d->CompareTag(behaviour->targetTag)) a->SetTarget(d);
            return true;
        case AICondition::SafeFromDanger: {
            // Without a recorded danger the target is what to get away from; with neither, the
            // character is safe.
            Object* d = a->danger ? a->danger.get() : target;
            return !d || dist(d) > t.value;
        }
        case AICondition::Arrived: return a->hasArrived();
        case AICondition::TimeInState: return engine().time().time() - enteredAt_ >= t.value;
        case AICondition::Invalid: return false;
    }
    return false;
}

// Runs once per state entry. Chase and Flee need nothing here, as RunAction plans their first path
// on the next run.
void StateMachineController::EnterAction() {
    AIController* a = ai.get();
    if (!a) return;
    switch (action_) {
        case AIAction::Idle:
        case AIAction::MeleeAttack:
        case AIAction::GunAttack: a->Stop(); break;
        case AIAction::Wander: a->MoveToNextWaypoint(current_->run); break;
        case AIAction::Patrol: {
            WaypointArea* area = a->waypointArea.get();
            if (area && !area->waypoints().empty()) {
                const auto& w = area->waypoints();
                // Patrol joins the route at the nearest waypoint rather than going back to the
                // first.
                if (Waypoint* n = area->Nearest(transform().position())) {
                    for (std::size_t i = 0; i < w.size(); ++i)
                        if (w[i] == n) patrolIndex_ = static_cast<int>(i);
                }
                // The index may be left from a longer route, so it is wrapped: 7 among 5 waypoints
                // gives 2.
                a->SetDestination(w[static_cast<std::size_t>(patrolIndex_) % w.size()]->position(), current_->run);
            }
            break;
        }
        default: break;
    }
}

void StateMachineController::RunAction(float dt) {
    AIController* a = ai.get();
    Object* target = a->currentTarget.get();
    const double now = engine().time().time();
    switch (action_) {
        case AIAction::Wander:
            if (a->hasArrived()) a->MoveToNextWaypoint(current_->run);
            break;
        case AIAction::Patrol:
            if (a->hasArrived())
                if (WaypointArea* area = a->waypointArea.get(); area && !area->waypoints().empty()) {
                    const auto& w = area->waypoints();
                    patrolIndex_ = (patrolIndex_ + 1) % static_cast<int>(w.size());
                    a->SetDestination(w[static_cast<std::size_t>(patrolIndex_)]->position(), current_->run);
                }
            break;
        case AIAction::Flee: {
            Object* d = a->danger ? a->danger.get() : target;
            if (!d || now < nextRepath_) break;
            // Flight re-plans half as often as a chase: every 1 s at the default 0.5 s interval.
            nextRepath_ = now + repathInterval * 2;
            Vec3 away = transform().position() - d->transform().position();
            away.y = 0;
            // Standing right on, above or below the danger leaves no horizontal direction, and
            // normalising a zero vector would yield an unusable destination.
            if (glm::length(away) < 1e-3f) away = transform().forward();
            // With the danger at the origin, the character at (3, 0, 4) and a fleeDistance of 10,
            // the direction is (0.6, 0, 0.8) and the destination (9, 0, 12).
            a->SetDestination(transform().position() + glm::normalize(away) * current_->fleeDistance, true);
            break;
        }
        case AIAction::Chase:
            if (!target) {
                a->Stop();
                break;
            }
            if (now >= nextRepath_ || a->hasArrived()) {
                nextRepath_ = now + repathInterval;
                a->SetDestination(target->transform().position(), current_->run);
            }
            break;
        case AIAction::MeleeAttack:
            if (!target) break;
            a->FaceTowards(target->transform().position(), dt);
            if (MeleeAttack* m = melee_.get(); m && m->IsReady()) m->Attack();
            break;
        case AIAction::GunAttack: {
            if (!target) break;
            a->FaceTowards(target->transform().position(), dt);
            ShooterWeapon* g = gun_.get();
            if (!g) break;
            if (!g->hasLoadedAmmo()) {
                // AI guns carry their own reserve: refill after a pause.
                if (gunEmptySince_ < 0) gunEmptySince_ = now;
                if (now - gunEmptySince_ >= gunReloadTime) {
                    g->loadedAmmo = g->clipSize;
                    gunEmptySince_ = -1;
                }
                break;
            }
            if (g->IsReadyToFire()) g->Shoot(AimPoint(*target), &transform().root().object());
            break;
        }
        default: break;
    }
}

void StateMachineController::OnUpdate() {
    AIController* a = ai.get();
    if (!a || !current_ || !a->isActiveAndEnabled() || a->isDead() || a->isRagdolled()) return;
    const double now = engine().time().time();
    if (now >= nextThink_) {
        nextThink_ = now + thinkInterval;
        // Order in the list is priority: the first transition that holds wins. The loop must stop
        // there, because ChangeState may have replaced the state whose list is being walked.
        for (const auto& t : current_->transitions)
            if (Holds(t)) {
                ChangeState(t.to);
                break;
            }
    }
    // Checked again because a state change above, or a listener to it, can leave no current state.
    if (current_) RunAction(static_cast<float>(engine().time().deltaTime()));
}

}  // namespace oc
