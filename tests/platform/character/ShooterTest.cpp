/*
 * Checks shooting, reloading, projectiles and melee against real bodies in the physics world. The
 * inventory decides which weapon is current and holds the reserve ammunition, while the weapon
 * itself holds the loaded rounds. A shot takes a loaded round and hurts its target either at once
 * or through a pooled projectile. A reload moves rounds from the reserve to the clip once its time
 * is up. Each test starts with weapon 0 in hand and a full clip of 12.
 */
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "platform/character/MeleeAttack.h"
#include "platform/character/Projectile.h"
#include "platform/character/ProjectilePool.h"

namespace oc::test {
namespace {

struct ShooterTest : CharacterFixture {
    Inventory* inv = nullptr;
    ShooterComponent* shooter = nullptr;
    void SetUp() override {
        Ground();
        Object* o = Body("Player", {0, 0, 0}, "Player", "Player", false);
        inv = o->AddComponent<Inventory>();
        Inventory::EquipArea weapons;
        weapons.slots = {-1};
        weapons.reservedSlots = 1;
        inv->equipAreas = {weapons};
        // No draw time, so the weapon is in hand after the single frame below and the tests can
        // fire straight away.
        inv->equipTime = 0;
        shooter = o->AddComponent<ShooterComponent>();
        o->SetActive(true);
        inv->AddItem(0, 1, true);
        Steps(1);
    }
    ShooterWeapon* gun() { return shooter->currentWeapon(); }
    void Empty() {
        gun()->loadedAmmo = 0;
    }
};

TEST_F(ShooterTest, TheEquippedWeaponIsCurrentUntilUnequipped) {
    ASSERT_NE(gun(), nullptr);
    EXPECT_EQ(shooter->ammoCount(), 12);
    // Slot 0 is the reserved one for empty hands. Without a weapon, ShootAt refuses and returns
    // false.
    inv->EquipSlot(0, 0);
    EXPECT_EQ(gun(), nullptr);
    EXPECT_FALSE(shooter->ShootAt({0, 1, 10}));
}

TEST_F(ShooterTest, ReloadWithReserveFillsTheClipAfterTheReloadTime) {
    inv->AddItem(10, 20);
    // With 5 of 12 loaded, 7 rounds are missing, so the reserve goes from 20 to 13.
    gun()->loadedAmmo = 5;
    EXPECT_TRUE(shooter->HasAmmoInReserve());
    ASSERT_TRUE(shooter->Reload());
    EXPECT_TRUE(shooter->isReloading);
    EXPECT_FALSE(shooter->Reload());  // once at a time
    // Halfway through, the clip is unchanged, because rounds move only at the end of the reload.
    Seconds(0.5);
    EXPECT_EQ(shooter->ammoCount(), 5);
    Seconds(0.6);
    EXPECT_FALSE(shooter->isReloading);
    EXPECT_EQ(shooter->ammoCount(), 12);
    EXPECT_EQ(shooter->ReserveAmmo(), 13);

    // A short reserve loads what there is.
    gun()->loadedAmmo = 0;
    // An empty clip takes 12 of the 13 left. The next reload finds a single round and loads just
    // that.
    ASSERT_TRUE(shooter->Reload());
    Seconds(1.1);
    EXPECT_EQ(shooter->ammoCount(), 12);
    EXPECT_EQ(shooter->ReserveAmmo(), 1);
    gun()->loadedAmmo = 0;
    shooter->Reload();
    Seconds(1.1);
    EXPECT_EQ(shooter->ammoCount(), 1);
    EXPECT_FALSE(shooter->HasAmmoInReserve());
}

TEST_F(ShooterTest, ReloadWithoutReserveOrAFullClipDoesNotStart) {
    EXPECT_FALSE(shooter->Reload());  // full clip
    Empty();
    EXPECT_FALSE(shooter->Reload());  // no reserve
    EXPECT_FALSE(shooter->isReloading);
    EXPECT_FALSE(gun()->IsReadyToFire());
    EXPECT_FALSE(shooter->ShootAt({0, 1, 10}));
}

TEST_F(ShooterTest, CancelledReloadLoadsNothingAndKeepsTheReserve) {
    inv->AddItem(10, 20);
    Empty();
    ASSERT_TRUE(shooter->Reload());
    // Cancel in the middle, then wait past the moment the reload would have ended, so that a
    // forgotten timer would show up as loaded rounds. The reserve is still 20, as nothing is taken
    // in advance.
    Seconds(0.5);
    shooter->CancelReload();
    Seconds(1);
    EXPECT_EQ(shooter->ammoCount(), 0);
    EXPECT_EQ(shooter->ReserveAmmo(), 20);
}

TEST_F(ShooterTest, FireRateLimitsShotsAndHitScanHurtsTheReceiver) {
    Object* thug = Body("Thug", {0, 0, 10}, "Enemy", "Enemy");
    Steps(1);
    auto* health = thug->GetComponent<HealthComponent>();
    int shots = 0;
    for (int i = 0; i < 50; ++i) {  // one second at 5 shots per second
        // Called on each of the 50 frames, ShootAt returns true just once in every 10. Refused
        // calls cost no ammunition: 12 - 5 = 7.
        if (shooter->ShootAt({0, 1, 10})) ++shots;
        Steps(1);
    }
    EXPECT_EQ(shots, 5);
    EXPECT_EQ(shooter->ammoCount(), 7);
    EXPECT_FLOAT_EQ(health->currentHealth, 50);  // 5 × 10
}

TEST_F(ShooterTest, EmptyWeaponReloadsByItselfWhenThereIsReserve) {
    inv->AddItem(10, 5);
    gun()->loadedAmmo = 1;
    // The last round empties the clip, and this same call starts the reload without a separate
    // request.
    EXPECT_TRUE(shooter->ShootAt({0, 1, 10}));
    EXPECT_TRUE(shooter->isReloading);
    Seconds(1.1);
    EXPECT_EQ(shooter->ammoCount(), 5);
}

TEST_F(ShooterTest, ProjectilesFlyHitWithFalloffAndReturnToThePool) {
    Object* bullet = engine.world().CreatePrototype("Bullet");
    auto* p = bullet->AddComponent<Projectile>();
    // Damage falls in a straight line from maxDamage at the muzzle to minDamage at maxDistance.
    p->minDamage = 10;
    p->maxDamage = 30;
    p->distanceFalloff = true;
    p->maxDistance = 40;
    gun()->projectile = bullet;
    gun()->projectileSpeed = 100;
    Object* thug = Body("Thug", {0, 0, 20}, "Enemy", "Enemy");
    Steps(1);
    ASSERT_TRUE(shooter->ShootAt({0, 1, 20}));
    // At speed 100 the 20 m take about 0.2 s, so the bullet has struck and gone back to the pool
    // by now.
    Seconds(0.5);
    // Struck about 19.6 m out: 30 - 20 × 19.6 / 40.
    EXPECT_NEAR(thug->GetComponent<HealthComponent>()->currentHealth, 100 - 20.2f, 1.01f);
    EXPECT_EQ(ProjectilePool::Instance(engine)->freeCount(), 1u);
    Seconds(0.3);
    ASSERT_TRUE(shooter->ShootAt({0, 1, -20}));  // into the open: gone after maxDistance
    EXPECT_EQ(ProjectilePool::Instance(engine)->freeCount(), 0u);  // reused
    // The miss ends after 40 m, about 0.4 s at this speed, and must also return to the pool.
    Seconds(1);
    EXPECT_EQ(ProjectilePool::Instance(engine)->freeCount(), 1u);
}

TEST_F(ShooterTest, ABlastHurtsEveryoneInItsRadiusButTheShooter) {
    Object* rocket = engine.world().CreatePrototype("Rocket");
    auto* p = rocket->AddComponent<Projectile>();
    // Equal limits make the damage 50 at whatever distance, so the result depends only on who is
    // inside the radius.
    p->minDamage = p->maxDamage = 50;
    p->explosionRadius = 3;
    gun()->projectile = rocket;
    Object* near = Body("Near", {0, 0, 4}, "Enemy", "Enemy");
    // About 1.6 m from Near, thus inside the 3 m radius, while Far stands 8 m behind Near.
    Object* side = Body("Side", {1.5f, 0, 4.5f}, "Enemy", "Enemy");
    Object* far = Body("Far", {0, 0, 12}, "Enemy", "Enemy");
    Steps(1);
    ASSERT_TRUE(shooter->ShootAt({0, 1, 4}));
    Seconds(0.5);
    EXPECT_FLOAT_EQ(near->GetComponent<HealthComponent>()->currentHealth, 50);
    EXPECT_FLOAT_EQ(side->GetComponent<HealthComponent>()->currentHealth, 50);
    EXPECT_FLOAT_EQ(far->GetComponent<HealthComponent>()->currentHealth, 100);
    EXPECT_FLOAT_EQ(shooter->GetComponent<HealthComponent>()->currentHealth, 100);
}

TEST_F(ShooterTest, MeleeHitsWhatIsInFrontOnceAndWaitsItsInterval) {
    auto* melee = shooter->object().AddComponent<MeleeAttack>();
    Object* front = Body("Front", {0, 0, 1.2f}, "Enemy", "Enemy");
    Object* behind = Body("Behind", {0, 0, -1.2f}, "Enemy", "Enemy");
    Steps(1);
    EXPECT_EQ(melee->Attack(), 1);
    // Attack returns the number of targets struck, or -1 when called before its interval has
    // passed. The refused call does no damage: Front loses 20 once.
    EXPECT_EQ(melee->Attack(), -1);
    EXPECT_FLOAT_EQ(front->GetComponent<HealthComponent>()->currentHealth, 80);
    EXPECT_FLOAT_EQ(behind->GetComponent<HealthComponent>()->currentHealth, 100);
    EXPECT_FLOAT_EQ(shooter->GetComponent<HealthComponent>()->currentHealth, 100);
}

}  // namespace
}  // namespace oc::test
