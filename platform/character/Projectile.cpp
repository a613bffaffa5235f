/*
 * Flies a pooled shot and turns its first hit into damage. Launch arms it, then each physics step
 * sweeps the stretch about to be covered and either calls Strike or moves on. Strike reports
 * damage to one receiver or to those in a blast, and Finish disarms the projectile and returns it
 * to the pool. Since instances are reused, Launch has to reset the per-flight state, while the
 * layer mask and body reference persist between flights.
 */
#include "platform/character/Projectile.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "platform/character/CharacterLayers.h"
#include "platform/character/IDamageReceiver.h"
#include "platform/character/ProjectilePool.h"
#include "platform/character/ShooterWeapon.h"

namespace oc {

OC_REGISTER_COMPONENT(Projectile)

void Projectile::OnCreate() {
    mask_ = character::MaskFromNames(engine(), hitLayers, object().name());
    body_ = GetComponent<Rigidbody>();
    // Ordered bounds keep the random range valid and make falloff run downwards; this happens at
    // creation only, so later changes to the fields must keep the order themselves.
    if (maxDamage < minDamage) std::swap(minDamage, maxDamage);
}

void Projectile::Launch(const Vec3& v, Object* s, ShooterWeapon* w, const Vec3& start) {
    velocity = v;
    sender = s;
    shooter = w;
    startPosition = start;
    last_ = start;
    transform().SetPosition(start);
    // A near-zero velocity has no direction to look along, so the rotation is left as it was.
    if (glm::length(v) > 1e-5f) transform().SetRotation(LookRotation(v));
    launchedAt_ = engine().time().time();
    flying_ = true;
    if (Rigidbody* b = body_.get()) {
        b->useGravity() = false;
        b->isKinematic() = false;
        b->velocity() = v;
    }
}

void Projectile::SetHitLayers(const std::vector<std::string>& layers) {
    hitLayers = layers;
    mask_ = character::MaskFromNames(engine(), hitLayers, object().name());
}

int Projectile::DamageAt(float distance) {
    // The upper bound is raised by one so that maxDamage itself can be drawn.
    if (!distanceFalloff || maxDistance <= 0) return engine().random().Range(minDamage, maxDamage + 1);
    // With damage 10 to 20 and maxDistance 150, a flight of 75 m gives t = 0.5 and 15 damage; the
    // clamp keeps longer flights at minDamage.
    const float t = Clamp01(distance / maxDistance);
    return static_cast<int>(static_cast<float>(maxDamage) + (static_cast<float>(minDamage - maxDamage)) * t);
}

void Projectile::OnPhysicsStep() {
    if (!flying_) return;
    const float dt = static_cast<float>(engine().time().fixedDeltaTime());
    Vec3 now;
    if (Rigidbody* b = body_.get()) {
        velocity = b->velocity();
        now = transform().position();
        // The body moves after this step's handlers; look ahead along its velocity.
        now = now + velocity * dt;
        // With a body the sweep starts at its present position, so each step tests the move to
        // come: at 60 m/s and a 0.02 s step, the next 1.2 m.
        last_ = transform().position();
    } else {
        now = last_ + velocity * dt;
    }
    const Vec3 seg = now - last_;
    const float len = glm::length(seg);
    Physics* ph = engine().system<Physics>();
    const Object* ignore = sender ? &sender->transform().root().object() : nullptr;
    RaycastHit hit;
    // The length guard also protects the division by len below.
    if (ph && len > 1e-6f && character::RaycastIgnoring(*ph, last_, seg, len, mask_, ignore, hit, scratch_, &object())) {
        Strike(hit, seg / len);
        return;
    }
    if (!body_) transform().SetPosition(now);
    last_ = now;
    if (glm::length(now - startPosition) > maxDistance || engine().time().time() - launchedAt_ > lifetime) Finish();
}

void Projectile::Strike(const RaycastHit& hit, const Vec3& dir) {
    transform().SetPosition(hit.point);
    DamageRecord d;
    d.sender = sender.get();
    d.hitPosition = hit.point;
    d.force = dir * hitForce;
    d.activeRagdoll = activeRagdoll;
    d.senselessTime = senselessTime;
    const float flown = glm::length(hit.point - startPosition);
    if (explosionRadius > 0) {
        const Object* ignoreBlast = sender ? &sender->transform().root().object() : nullptr;
        std::array<Collider*, 64> found{};
        const int n = engine().system<Physics>()->OverlapSphere(hit.point, explosionRadius, found, mask_,
                                                                 QueryTriggerInteraction::Ignore);
        // One receiver may own several overlapping colliders; remembering those already served
        // gives each a single blow per blast.
        std::vector<IDamageReceiver*> done;
        for (int i = 0; i < n; ++i) {
            if (character::IsPartOf(*found[i], ignoreBlast)) continue;  // the shooter is spared
            IDamageReceiver* r = IDamageReceiver::Find(found[i]->object());
            if (!r || std::find(done.begin(), done.end(), r) != done.end()) continue;
            done.push_back(r);
            // Falloff in a blast goes by the distance the shot flew, not by how far the receiver
            // is from the centre.
            d.damageValue = DamageAt(flown);
            r->TakeDamage(d);
        }
    } else if (hit.collider) {
        if (IDamageReceiver* r = IDamageReceiver::Find(hit.collider->object())) {
            d.damageValue = DamageAt(flown);
            r->TakeDamage(d);
        }
    }
    // Listeners run before Finish, while the projectile has not yet been handed back to the pool.
    onHit.Raise(hit.point);
    Finish();
}

void Projectile::Finish() {
    flying_ = false;
    if (Rigidbody* b = body_.get()) b->velocity() = Vec3(0);
    ProjectilePool::Release(*this);
}

}  // namespace oc
