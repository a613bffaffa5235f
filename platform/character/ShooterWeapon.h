#pragma once
// ShooterWeapon: a firearm (on the held weapon object, or fixed on a body such as a head gun).
//
// It fires at most fireRate shots per second while rounds are loaded (or always with
// infiniteAmmo). A shot either traces a ray to the aim point (hit-scan, no projectile set) or
// launches a pooled projectile towards it. Loaded rounds live here; the reserve lives in the
// carrier's inventory as the ammunition item (see ShooterComponent). Clip size, ammunition
// item and type come from the item database when the inventory creates the weapon.

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/RaycastHit.h"
#include "platform/character/ItemInfo.h"

namespace oc {

class ShooterWeapon : public Component {
    OC_COMPONENT(ShooterWeapon)
public:
    int itemId = -1;
    int ammoType = 0;
    int ammoItemId = -1;
    int clipSize = 12;
    int loadedAmmo = 12;
    bool infiniteAmmo = false;
    float fireRate = 4;        // shots per second
    float reloadTime = 1.2f;   // seconds
    int minDamage = 10;
    int maxDamage = 15;
    float range = 100;         // metres
    float hitForce = 2;        // push of a hit-scan blow
    std::vector<std::string> hitLayers;  // empty: every raycast layer
    Ref<Object> muzzle;        // where shots leave; this object when null
    Ref<Object> projectile;    // projectile template ("@Address"); null: hit-scan
    float projectileSpeed = 60;

    // Raised after each shot with the aim point.
    Event<const Vec3&> onShot;

    // Copies clip size, ammunition item and type from the item and fills the clip.
    void ApplyItem(const ItemInfo& item);
    bool IsReadyToFire() const;
    bool hasLoadedAmmo() const { return infiniteAmmo || loadedAmmo > 0; }
    // Fires at the world point target with shooter as the sender; false when not ready.
    bool Shoot(const Vec3& target, Object* shooter);
    Vec3 muzzlePosition() const;

    void OnCreate() override;

    static void DeclareFields(Fields<ShooterWeapon>& f) {
        f.Add("itemId", &ShooterWeapon::itemId);
        f.Add("ammoType", &ShooterWeapon::ammoType);
        f.Add("ammoItemId", &ShooterWeapon::ammoItemId);
        f.Add("clipSize", &ShooterWeapon::clipSize);
        f.Add("loadedAmmo", &ShooterWeapon::loadedAmmo);
        f.Add("infiniteAmmo", &ShooterWeapon::infiniteAmmo);
        f.Add("fireRate", &ShooterWeapon::fireRate);
        f.Add("reloadTime", &ShooterWeapon::reloadTime);
        f.Add("minDamage", &ShooterWeapon::minDamage);
        f.Add("maxDamage", &ShooterWeapon::maxDamage);
        f.Add("range", &ShooterWeapon::range);
        f.Add("hitForce", &ShooterWeapon::hitForce);
        f.Add("hitLayers", &ShooterWeapon::hitLayers);
        f.Add("muzzle", &ShooterWeapon::muzzle);
        f.Add("projectile", &ShooterWeapon::projectile);
        f.Add("projectileSpeed", &ShooterWeapon::projectileSpeed);
    }

private:
    double lastShot_ = -1e9;
    std::uint32_t mask_ = ~0u;
    std::vector<RaycastHit> scratch_;
};

}  // namespace oc
