#pragma once
// Projectile: a shot in flight (bullets, rockets, energy balls), taken from the projectile pool.
//
// Each physics step it sweeps a ray from where it was to where it is now against hitLayers
// (the shooter's own colliders are skipped); the first hit hands a damage record to the
// receiver there, and with explosionRadius > 0 to every receiver in that radius but the
// sender's. Damage is
// drawn between minDamage and maxDamage; with distanceFalloff it falls linearly from
// maxDamage at the start to minDamage at maxDistance. It goes back to the pool on a hit, past
// maxDistance or after lifetime seconds. With a rigid body on it, the body carries it (so
// homing scripts may steer the body's velocity); otherwise it moves itself.

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "platform/character/ShooterWeapon.h"

namespace oc {


class Projectile : public Component {
    OC_COMPONENT(Projectile)
public:
    int minDamage = 10;
    int maxDamage = 20;
    bool distanceFalloff = false;
    float maxDistance = 150;   // metres
    float lifetime = 5;        // seconds of game time
    float explosionRadius = 0; // metres; 0: only what is hit
    float hitForce = 5;
    bool activeRagdoll = false;
    float senselessTime = 0;
    std::vector<std::string> hitLayers;

    // Set by Launch.
    Ref<Object> sender;
    Ref<ShooterWeapon> shooter;
    Vec3 startPosition{0, 0, 0};
    Vec3 velocity{0, 0, 0};

    // Raised with the hit point when it strikes something.
    Event<const Vec3&> onHit;

    void Launch(const Vec3& velocity, Object* sender, ShooterWeapon* shooter, const Vec3& start);
    // Replaces the layers it hits (names), for a copy whose shooter aims at other layers.
    void SetHitLayers(const std::vector<std::string>& layers);
    // Damage this projectile deals after flying distance metres.
    int DamageAt(float distance);

    void OnCreate() override;
    void OnPhysicsStep() override;

    static void DeclareFields(Fields<Projectile>& f) {
        f.Add("minDamage", &Projectile::minDamage);
        f.Add("maxDamage", &Projectile::maxDamage);
        f.Add("distanceFalloff", &Projectile::distanceFalloff);
        f.Add("maxDistance", &Projectile::maxDistance);
        f.Add("lifetime", &Projectile::lifetime);
        f.Add("explosionRadius", &Projectile::explosionRadius);
        f.Add("hitForce", &Projectile::hitForce);
        f.Add("activeRagdoll", &Projectile::activeRagdoll);
        f.Add("senselessTime", &Projectile::senselessTime);
        f.Add("hitLayers", &Projectile::hitLayers);
    }

private:
    void Strike(const RaycastHit& hit, const Vec3& dir);
    void Finish();
    std::uint32_t mask_ = ~0u;
    Vec3 last_{0, 0, 0};
    double launchedAt_ = 0;
    bool flying_ = false;
    Ref<Rigidbody> body_;
    std::vector<RaycastHit> scratch_;
};

}  // namespace oc
