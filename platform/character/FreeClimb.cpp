/*
 * Moves a character over climbable walls by driving its rigid body in place of the controller.
 * StartClimb probes ahead, stores the wall's flattened normal in normal_, disables the controller
 * and turns gravity off. Each physics step then probes back along that normal, refreshes it and
 * turns input into velocity. Topping out, losing the wall, reaching the ground, death and
 * disabling the component end in EndClimb, which hands the body back.
 */
#include "platform/character/FreeClimb.h"

#include "engine/core/Engine.h"
#include "platform/character/CharacterController.h"
#include "platform/character/CharacterLayers.h"

namespace oc {

OC_REGISTER_COMPONENT(FreeClimb)

void FreeClimb::OnCreate() {
    if (!controller) controller = GetComponent<CharacterController>();
    mask_ = character::MaskFromNames(engine(), climbLayers, object().name());
}

Rigidbody* FreeClimb::body() const {
    if (CharacterController* c = controller.get()) return c->body.get();
    return GetComponent<Rigidbody>();
}

bool FreeClimb::Probe(const Vec3& from, const Vec3& dir, RaycastHit& hit) {
    Physics* ph = engine().system<Physics>();
    if (!ph) return false;
    // Only the closest hit outside the character's own tree counts, so an untagged collider in
    // front of a climbable one blocks the climb.
    if (!character::RaycastIgnoring(*ph, from, dir, reachDistance, mask_, &transform().root().object(), hit, scratch_))
        return false;
    return hit.collider && hit.collider->object().CompareTag(climbableTag);
}

bool FreeClimb::CanClimb() {
    if (!isActiveAndEnabled() || engine().time().time() < blockedUntil_) return false;
    RaycastHit hit;
    const Vec3 dir = isClimbing ? -normal_ : transform().forward();
    return Probe(transform().position() + kUp * chestHeight, dir, hit);
}

bool FreeClimb::StartClimb() {
    if (isClimbing || !isActiveAndEnabled() || engine().time().time() < blockedUntil_) return false;
    CharacterController* c = controller.get();
    if (c && (c->isDead() || c->isRagdolled())) return false;
    RaycastHit hit;
    if (!Probe(transform().position() + kUp * chestHeight, transform().forward(), hit)) return false;
    normal_ = hit.normal;
    normal_.y = 0;
    // A floor-like normal such as (0, 1, 0) flattens to zero length and cannot be normalized, so
    // the reverse of the facing stands in.
    normal_ = glm::length(normal_) > 1e-4f ? glm::normalize(normal_) : -transform().forward();
    isClimbing = true;
    if (c) {
        c->isJumping = false;
        c->SetEnabled(false);
    }
    if (Rigidbody* b = body()) {
        b->useGravity() = false;
        b->velocity() = Vec3(0);
    }
    transform().SetRotation(LookRotation(-normal_));
    onEnterClimb.Raise();
    return true;
}

void FreeClimb::EndClimb(float quickReset) {
    if (!isClimbing) return;
    // Cleared before onExitClimb is raised, so a handler that calls EndClimb again returns at
    // once.
    isClimbing = false;
    blockedUntil_ = engine().time().time() + quickReset;
    if (Rigidbody* b = body()) {
        b->useGravity() = true;
        b->velocity() = Vec3(0);
    }
    if (CharacterController* c = controller.get()) c->SetEnabled(true);
    onExitClimb.Raise();
}

void FreeClimb::OnDisable() { EndClimb(0); }

void FreeClimb::OnPhysicsStep() {
    if (!isClimbing) return;
    Rigidbody* b = body();
    CharacterController* c = controller.get();
    if (c && c->isDead()) {
        EndClimb(1);
        return;
    }
    const Vec3 in = c ? c->input : Vec3(0);
    const float speed = static_cast<float>(climbSpeed) * baseSpeed;
    const Vec3 along(normal_.z, 0, -normal_.x);  // the wall's horizontal direction, to the right when facing it
    // With normal_ (0, 0, -1), along is (-1, 0, 0), and subtracting it makes input x = 1 move
    // towards +x.
    Vec3 v = kUp * (in.z * speed) - along * (in.x * speed);
    const Vec3 chest = transform().position() + kUp * chestHeight;
    RaycastHit hit;
    if (!Probe(chest, -normal_, hit)) {
        if (in.z > 0) {
            // Over the top: find the top just behind the edge and stand on it.
            Physics* ph = engine().system<Physics>();
            // With the default sizes the ray starts 1.8 m above the feet and 0.9 m into the wall,
            // and ends 0.4 m below the feet. If it finds nothing, the climb still ends where the
            // character is.
            const Vec3 above = chest + kUp * 0.6f - normal_ * (wallGap + 0.5f);
            RaycastHit top;
            if (ph && character::RaycastIgnoring(*ph, above, -kUp, chestHeight + 1.0f, mask_, &transform().root().object(),
                                                 top, scratch_))
                transform().SetPosition(top.point + kUp * 0.02f);
        }
        EndClimb(0.3f);
        return;
    }
    // Keep the gap to the wall and follow its turns.
    normal_ = hit.normal;
    normal_.y = 0;
    if (glm::length(normal_) > 1e-4f) normal_ = glm::normalize(normal_);
    transform().SetRotation(LookRotation(-normal_));
    const float gapError = hit.distance - wallGap;
    // A hit at 0.5 m with a 0.4 m gap adds 0.5 m/s towards the wall; a hit closer than the gap
    // pushes away.
    v += -normal_ * (gapError * 5.0f);
    if (in.z < 0 && c && c->groundMask()) {
        Physics* ph = engine().system<Physics>();
        RaycastHit g;
        // Starting 0.3 m up with length 0.4 m, this finds ground down to 0.1 m below the feet.
        if (ph && character::RaycastIgnoring(*ph, transform().position() + kUp * 0.3f, -kUp, 0.4f, c->groundMask(),
                                             &transform().root().object(), g, scratch_)) {
            EndClimb(0.3f);
            return;
        }
    }
    if (b) b->velocity() = v;
    else transform().SetPosition(transform().position() + v * static_cast<float>(engine().time().fixedDeltaTime()));
}

}  // namespace oc
