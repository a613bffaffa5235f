/*
 * Turns hits and collisions into lost health, and lost health into the vehicle's end. TakeDamage
 * is the way in: the hit that brings health to 0 starts DeathRoutine, which tells the Destroyed
 * listeners, empties the seat, sets off the wreck and removes the object. OnCollisionEnter works
 * outward, damaging what the vehicle hits. A vehicle that is recycled instead is deactivated by
 * ReturnToSpawner, and OnEnable makes it fit for use again. Parts are looked up once in OnCreate
 * and tested before use, so a vehicle may lack some of them.
 */
#include "game/vehicles/ExtraVehicleControl.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/DestroyGameObject.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/GlobalAudioManager.h"
#include "game/core/ParticleElement.h"
#include "game/core/SimpleParticleManager.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/BikeComponents.h"
#include "game/vehicles/VehicleComponent.h"
#include "game/vehicles/VehicleEvents.h"
#include "game/vehicles/VehicleWreckage.h"
#include "platform/services/IHaptics.h"

OC_REGISTER_COMPONENT(ExtraVehicleControl)

void ExtraVehicleControl::DeclareFields(oc::Fields<ExtraVehicleControl>& f) {
    f.Add("maxHealth", &ExtraVehicleControl::maxHealth);
    f.Add("health", &ExtraVehicleControl::health);
    f.Add("arrestAmount", &ExtraVehicleControl::arrestAmount);
    f.Add("speedPoint", &ExtraVehicleControl::speedPoint);
    f.Add("damageMultiplier", &ExtraVehicleControl::damageMultiplier);
}

namespace {
// The sender or what carries it is the player (the player's vehicle is tagged "Player" while
// it drives, and the player sits inside it).
bool RootIsPlayer(oc::Object* o) {
    for (oc::Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (t->object().CompareTag("Player")) return true;
    return false;
}
}  // namespace

void ExtraVehicleControl::OnCreate() {
    wreckage = GetComponentInChildren<VehicleWreckage>(true);
    lockOnPoint_ = &object();
    // Only direct children are searched and the first one tagged wins; without one the vehicle
    // itself stays the lock-on point.
    for (oc::Transform* c : transform().children())
        if (c->object().CompareTag("LockOnPoint")) {
            lockOnPoint_ = &c->object();
            break;
        }
    vehicleComponent = GetComponent<VehicleComponent>();
    AIControl = GetComponent<AIVehicle>();
    spawnClear = GetComponent<DestroyGameObject>();
    rbody = GetComponent<oc::Rigidbody>();
    if (AIVehicle* ai = AIControl.get()) ai->StatusChanged.Subscribe(this, &ExtraVehicleControl::OnStatusChanged);
}

void ExtraVehicleControl::OnEnable() {
    // Runs at every activation, so a pooled vehicle comes back whole and at rest; a health value
    // set beforehand is overwritten.
    health = maxHealth;
    if (oc::Rigidbody* b = rbody.get()) {
        b->velocity() = oc::Vec3(0);
        b->angularVelocity() = oc::Vec3(0);
    }
    if (VehicleEvents& e = VehicleEvents::Get(); !e.Enabled.empty()) e.Enabled.Raise(*this);
}

void ExtraVehicleControl::OnDisable() {
    if (VehicleEvents& e = VehicleEvents::Get(); !e.Disabled.empty()) e.Disabled.Raise(*this);
}

void ExtraVehicleControl::OnDestroy() {
    if (AIVehicle* ai = AIControl.get()) ai->StatusChanged.Unsubscribe(this, &ExtraVehicleControl::OnStatusChanged);
    // After an explosion this reaches none of the listeners that were told false, because
    // DeathRoutine has cleared them.
    if (!Destroyed.empty()) Destroyed.Raise(true);
}

void ExtraVehicleControl::OnStatusChanged(::VehicleStatus status) {
    // Any status but AI changes the clear distance, and a later return to AI does not change it
    // back.
    if (status == ::VehicleStatus::AI) return;
    if (DestroyGameObject* r = spawnClear.get()) r->clearDistance = kUsedClearDistance;
}

int ExtraVehicleControl::VehicleStatus() const {
    const AIVehicle* ai = AIControl.get();
    // A vehicle without an AIVehicle counts as EmptyOff.
    return static_cast<int>(ai ? ai->vehicleStatus() : ::VehicleStatus::EmptyOff);
}

void ExtraVehicleControl::ResetData() { health = maxHealth; }

// Health is restored and Recycled raised before the object is switched off, so listeners receive a
// vehicle that is already reset and still active.
void ExtraVehicleControl::ReturnToSpawner() {
    ResetData();
    // The spawner reuses it before it builds a new one.
    if (VehicleEvents& e = VehicleEvents::Get(); !e.Recycled.empty()) e.Recycled.Raise(*this);
    object().SetActive(false);
}

oc::Transform* ExtraVehicleControl::LockOnPoint() {
    oc::Object* p = lockOnPoint_.get();
    return p ? &p->transform() : &transform();
}

void ExtraVehicleControl::TakeDamage(const oc::DamageRecord& damage) {
    // Hits after death are dropped here, which keeps DeathRoutine, the destroyed count and the
    // sparks from running again for the same vehicle.
    if (health <= 0) return;
    const float value = static_cast<float>(damage.damageValue);
    // Capped at the health left so that the shares reported over one life add up to no more than
    // 1: with 30 of 500 left, a hit of 200 deals 30 and reports 0.06, while health itself falls to
    // -170.
    const float dealt = std::min(value, health);
    health -= value;
    const bool byPlayer = RootIsPlayer(damage.sender.get());
    if (byPlayer) {
        GlobalAudioManager::Instance()->DoHaptic(oc::HapticType::MediumImpact);
        // Only vehicles still driven by traffic report the hit; the maxHealth test guards the
        // division below.
        if (VehicleStatus() == static_cast<int>(::VehicleStatus::AI) && maxHealth > 0)
            if (VehicleEvents& e = VehicleEvents::Get(); !e.HurtByPlayer.empty()) e.HurtByPlayer.Raise(*this, dealt / maxHealth);
    }
    if (health <= 0) {
        // Set before the routine starts, so dying() already answers true when the Destroyed
        // listeners are called.
        dying_ = true;
        StartRoutine(DeathRoutine(damage));
        if (byPlayer) {
            // The old count is read from the preferences in both cases; only the write goes
            // through the profile manager when there is one.
            const int n = engine().prefs().GetInt(kDestroyedKey, 0) + 1;
            if (ExtraDataManager* profile = ExtraDataManager::Instance()) profile->UpdatePrefValue(kDestroyedKey, n);
            else engine().prefs().SetInt(kDestroyedKey, n);
        }
    }
    Spark(damage);
}

void ExtraVehicleControl::Spark(const oc::DamageRecord& damage) {
    SimpleParticleManager* fx = SimpleParticleManager::Instance();
    if (!fx || !fx->sparkFX) return;
    ParticleElement* spark = fx->Get(*fx->sparkFX);
    if (!spark) return;
    spark->transform().SetPosition(damage.hitPosition);
    // A force of almost zero has no usable direction, so the spark then keeps the rotation it came
    // with. Otherwise it faces back against the hit.
    if (glm::length(damage.force) > 1e-6f) spark->transform().SetForward(-damage.force);
}

// Takes the record by value because the routine outlives the TakeDamage call and still needs the
// hit position after its wait.
oc::Routine ExtraVehicleControl::DeathRoutine(oc::DamageRecord damage) {
    GlobalAudioManager::Instance()->DoHaptic(oc::HapticType::HeavyImpact);
    Destroyed.Raise(false);
    // Emptied so that OnDestroy, which raises the same event with true, does not report this
    // vehicle a second time.
    Destroyed.Clear();
    // The driver has to leave the seat before the vehicle is moved and destroyed below, or it
    // would go with it as a child.
    if (VehicleComponent* vc = vehicleComponent.get()) vc->EmptyDriverSeat();
    co_await oc::EndOfFrame();
    if (VehicleWreckage* w = wreckage.get()) w->Active(damage.hitPosition);
    transform().SetPosition({0, -1000, 0});
    engine().world().Destroy(&object());
}

oc::Routine ExtraVehicleControl::ForgetVictim(oc::Ref<oc::IDamageReceiver> victim) {
    co_await oc::WaitSeconds(kVictimMemory);
    // Drops expired references along with this victim, so the list does not fill up with receivers
    // that no longer exist.
    std::erase_if(victimList, [&victim](const oc::Ref<oc::IDamageReceiver>& v) { return !v || v == victim; });
}

void ExtraVehicleControl::OnCollisionEnter(const oc::Collision& collision) {
    oc::Rigidbody* b = rbody.get();
    oc::Object* other = collision.gameObject();
    if (!b || !other) return;
    // This is the vehicle's own speed, not the speed of the impact: a parked car that something
    // runs into hurts nobody. Below speedPoint the bike check at the end is skipped as well.
    const float speed = glm::length(b->velocity());
    if (speed < speedPoint) return;
    oc::Object& root = other->transform().root().object();
    // Pedestrians too: a car at speed hurts whoever it hits, not only those who fight back.
    if (root.CompareTag("Enemy") || root.CompareTag("CompanionAI") || root.CompareTag("Pedestrian")) {
        // The object that was hit is asked first; failing that, a receiver is sought across the
        // victim's whole hierarchy, since the collider may belong to a limb.
        oc::IDamageReceiver* receiver = oc::IDamageReceiver::Find(*other);
        if (!receiver) receiver = root.GetComponentInChildren<oc::IDamageReceiver>(true);
        if (!receiver) return;
        // One victim can touch the vehicle with several colliders; while it is remembered, further
        // contacts do no damage.
        for (const auto& v : victimList)
            if (v.get() == receiver) return;
        victimList.emplace_back(receiver);
        StartRoutine(ForgetVictim(oc::Ref<oc::IDamageReceiver>(receiver)));
        oc::DamageRecord d;
        // The product is cut to a whole number: at 12.5 m/s with a multiplier of 5, 62.5 becomes
        // 62.
        d.damageValue = static_cast<int>(speed * damageMultiplier);
        d.sender = &object();
        d.activeRagdoll = true;
        d.hitPosition = collision.contactCount() > 0 ? collision.GetContact(0).point : other->transform().position();
        d.ignoreDefence = true;
        d.senselessTime = 2;
        receiver->TakeDamage(d);
        return;
    }
    // Reached only when the root has none of the three tags above. The player's vehicle knocks the
    // rider off a bike that is not the player's; the bike is set to EmptyOn even if nobody sits on
    // it.
    if (object().CompareTag("Player") && !root.CompareTag("Player"))
        if (auto* bike = other->GetComponentInParent<BikeComponents>(true); bike && !bike->object().CompareTag("Player")) {
            if (auto* ai = bike->GetComponent<AIVehicle>()) ai->setVehicleStatus(::VehicleStatus::EmptyOn);
            bike->EmptyDriverSeat();
        }
}
