/*
 * Walks a non-player character along a list of corner points. SetDestination, also reached through
 * MoveToNextWaypoint, fills path_ and resets corner_; each physics step then passes the corners in
 * reach and heads for the next. Halt clears the path on arrival, on a failed plan and when the
 * character is disabled, knocked down or dead. An empty path therefore reads as arrived in each
 * case, and only SetDestination's result tells a failure apart.
 */
#include "platform/character/AIController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Rigidbody.h"
#include "platform/character/Waypoint.h"
#include "platform/character/WaypointArea.h"

namespace oc {

OC_REGISTER_COMPONENT(AIController)

namespace {
constexpr float kLostWaypointDistance = 30;  // metres
}

void AIController::OnCreate() {
    CharacterCore::OnCreate();
    NavMeshPath::Reserve(path_, NavMeshPath::kReservedCorners);
    if (!body) body = GetComponent<Rigidbody>();
    // FaceTowards does the turning; with free rotation, contacts could topple the character.
    if (Rigidbody* b = body.get()) b->freezeRotation() = true;
    // Whoever hurts us is the danger; when we have no target, also the target.
    onStartReceiveDamage.Subscribe([this](const DamageRecord& d) {
        if (Object* s = d.sender.get()) {
            // The sender may be nested under its owner, so roots are compared. Harm from its own
            // hierarchy is left out, or the character would flee from itself.
            Object* root = &s->transform().root().object();
            if (root != &transform().root().object()) danger = root;
        }
    });
}

bool AIController::PlanPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& out) {
    out.clear();
    Navigation* nav = engine().system<Navigation>();
    if (!nav || !nav->hasMesh()) {
        // No mesh in this scene: walk straight.
        out.push_back(to);
        return true;
    }
    NavMeshHit start, end;
    // Both ends may lie a little off the mesh, so each is first moved to it, searching up to
    // navSampleDistance.
    if (!nav->SamplePosition(from, start, navSampleDistance, areaMask) ||
        !nav->SamplePosition(to, end, navSampleDistance, areaMask))
        return false;
    if (!nav->CalculatePath(start.position, end.position, areaMask, navPath_) || navPath_.corners.empty()) return false;
    // The first corner is where we stand.
    NavMeshPath::Reserve(out, navPath_.corners.size());
    // Corners A, B, C leave B, C. A single corner leaves nothing, and the end point is then added,
    // because an empty path would read as arrived.
    out.assign(navPath_.corners.begin() + 1, navPath_.corners.end());
    if (out.empty()) out.push_back(end.position);
    return true;
}

bool AIController::SetDestination(const Vec3& point, bool run) {
    run_ = run;
    corner_ = 0;
    if (!PlanPath(transform().position(), point, path_)) {
        Halt();
        return false;
    }
    return true;
}

void AIController::Halt() {
    path_.clear();
    corner_ = 0;
    // The vertical speed is kept so that a character stopped in mid-air goes on falling.
    if (Rigidbody* b = body.get(); b && !b->isKinematic()) b->velocity() = Vec3(0, b->velocity().y, 0);
}

void AIController::Stop() { Halt(); }

float AIController::remainingDistance() const {
    if (path_.empty()) return 0;
    Vec3 at = transform().position();
    float d = 0;
    // Corners are levelled to the character's height, so climbs do not count: from (0, 0, 0),
    // corners (3, 2, 0) and (3, 5, 4) give 3 + 4 = 7 m.
    for (std::size_t i = corner_; i < path_.size(); ++i) {
        Vec3 c = path_[i];
        c.y = at.y;
        d += glm::length(c - at);
        at = c;
    }
    return d;
}

bool AIController::MoveToNextWaypoint(bool run) {
    WaypointArea* area = waypointArea.get();
    if (!area) return false;
    Waypoint* cur = currentWaypoint.get();
    // Moved far from it (taken from a cache and put elsewhere): carry on from where we are.
    if (!cur || glm::length(cur->position() - transform().position()) > kLostWaypointDistance) {
        cur = area->Nearest(transform().position());
        previousWaypoint_ = nullptr;
    }
    // Until the character is near the current waypoint, that waypoint stays the goal, so calling
    // again on the way only plans the path anew. With a radius of 1 m, near means within 1.5 m.
    Waypoint* next = cur;
    // Close to the current one (or just arrived): go on to the next.
    if (cur && glm::length(cur->position() - transform().position()) <= std::max(cur->radius, stoppingDistance) + 0.5f)
        next = area->Next(cur, engine().random(), previousWaypoint_.get());
    if (!next) return false;
    if (next != cur) previousWaypoint_ = cur;
    currentWaypoint = next;
    return SetDestination(next->position(), run);
}

void AIController::FaceTowards(const Vec3& point, float seconds) {
    Vec3 d = point - transform().position();
    d.y = 0;
    if (glm::length(d) < 1e-3f) return;
    const Quat want = LookRotation(glm::normalize(d));
    const Quat have = transform().rotation();
    const float angle = Angle(have, want);
    // At 540 degrees per second a 0.02 s step turns 10.8 degrees at most; with 90 to go, slerp
    // gets 0.12. A smaller rest is set exactly, so the turn does not overshoot.
    const float step = turnSpeed * seconds;
    if (angle <= step || angle < 1e-3f) transform().SetRotation(want);
    else transform().SetRotation(glm::slerp(have, want, step / angle));
}

void AIController::OnPhysicsStep() {
    if (isDead() || ragdolled || path_.empty()) return;
    const float dt = static_cast<float>(engine().time().fixedDeltaTime());
    const Vec3 pos = transform().position();
    // Loops so that closely spaced corners are passed in one step. Inner corners count as reached
    // at 0.2 m, the last at stoppingDistance.
    while (corner_ < path_.size()) {
        Vec3 c = path_[corner_];
        c.y = pos.y;
        const bool last = corner_ + 1 == path_.size();
        if (glm::length(c - pos) > (last ? stoppingDistance : 0.2f)) break;
        ++corner_;
    }
    if (corner_ >= path_.size()) {
        Halt();
        return;
    }
    Vec3 to = path_[corner_] - pos;
    to.y = 0;
    const float dist = glm::length(to);
    const float speed = run_ ? runSpeed : walkSpeed;
    const Vec3 dir = dist > 1e-5f ? to / dist : Vec3(0);
    FaceTowards(pos + dir, dt);
    Rigidbody* b = body.get();
    if (b && !b->isKinematic()) {
        b->velocity() = Vec3(dir.x * speed, b->velocity().y, dir.z * speed);
    } else {
        // Capped at the distance left, so a long step or a high speed does not carry the character
        // past the corner.
        const float stepLen = std::min(dist, speed * dt);
        transform().SetPosition(pos + dir * stepLen);
    }
}

void AIController::OnDisable() { Halt(); }

void AIController::OnRagdollChanged(bool down) {
    if (down) Halt();
}

void AIController::OnCharacterDead() { Halt(); }

}  // namespace oc
