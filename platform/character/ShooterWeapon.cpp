/*
 * Limits the rate of fire, spends a round and delivers the shot along one of two paths. With a
 * projectile template it launches a pooled copy that deals its own damage later; otherwise a ray
 * deals damage at once. Both start at the muzzle and use the same direction.
 */
#include "platform/character/ShooterWeapon.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/character/CharacterLayers.h"
#include "platform/character/IDamageReceiver.h"
#include "platform/character/Projectile.h"
#include "platform/character/ProjectilePool.h"

namespace oc {

OC_REGISTER_COMPONENT(ShooterWeapon)

void ShooterWeapon::OnCreate() {
    mask_ = character::MaskFromNames(engine(), hitLayers, object().name());
    // IsReadyToFire divides by fireRate, so it must be above zero.
    if (fireRate <= 0) fireRate = 1;
    if (maxDamage < minDamage) std::swap(minDamage, maxDamage);
    loadedAmmo = std::clamp(loadedAmmo, 0, std::max(0, clipSize));
}

// A clip size of 0 or less and a negative ammunition item leave the weapon's own values in place,
// while ammoType is always taken over.
void ShooterWeapon::ApplyItem(const ItemInfo& item) {
    itemId = item.id;
    if (item.clipSize > 0) clipSize = item.clipSize;
    if (item.ammoItemId >= 0) ammoItemId = item.ammoItemId;
    ammoType = item.ammoType;
    loadedAmmo = clipSize;
}

bool ShooterWeapon::IsReadyToFire() const {
    // At fireRate 4 the gap is 0.25 s; the small tolerance keeps rounding in the clock from
    // delaying a shot that is just due.
    return hasLoadedAmmo() && engine().time().time() - lastShot_ >= 1.0 / fireRate - 1e-9;
}

Vec3 ShooterWeapon::muzzlePosition() const {
    return muzzle ? muzzle->transform().position() : transform().position();
}

bool ShooterWeapon::Shoot(const Vec3& target, Object* shooter) {
    if (!IsReadyToFire()) return false;
    lastShot_ = engine().time().time();
    if (!infiniteAmmo) --loadedAmmo;
    const Vec3 from = muzzlePosition();
    Vec3 dir = target - from;
    // A target at the muzzle gives no direction and could not be normalized, so the shot goes
    // straight ahead.
    if (glm::length(dir) < 1e-4f) dir = transform().forward();
    dir = glm::normalize(dir);
    const Object* ignore = shooter ? &shooter->transform().root().object() : &transform().root().object();

    if (projectile) {
        Projectile* p = ProjectilePool::Spawn(engine(), *projectile, from, LookRotation(dir));
        if (p) p->Launch(dir * projectileSpeed, shooter, this, from);
    } else if (Physics* ph = engine().system<Physics>()) {
        RaycastHit hit;
        if (character::RaycastIgnoring(*ph, from, dir, range, mask_, ignore, hit, scratch_)) {
            if (IDamageReceiver* r = IDamageReceiver::Find(hit.collider->object())) {
                DamageRecord d;
                d.damageValue = engine().random().Range(minDamage, maxDamage + 1);
                d.sender = shooter;
                d.hitPosition = hit.point;
                d.force = dir * hitForce;
                r->TakeDamage(d);
            }
        }
    }
    onShot.Raise(target);
    return true;
}

}  // namespace oc
