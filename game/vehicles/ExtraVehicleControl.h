#pragma once
// Health and destruction of a car or bike. The player's weapons and abilities wear its health
// down; damage the player does to traffic becomes arrest-gauge points (at most arrestAmount
// over a vehicle's life); at 0 health it raises Destroyed, throws out whoever sits in it and
// explodes into its wreck. It runs down enemies and companions it hits at speedPoint or faster
// (each victim once per 0.5 s), keeps the spawner's count of live vehicles while enabled, is a
// lock-on target for the player's aim and is what the population recycler pools.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/routines/Routine.h"
#include "game/core/IRecyclable.h"
#include "game/player/ITargetable.h"
#include "game/vehicles/VehicleStatus.h"
#include "platform/character/DamageRecord.h"
#include "platform/character/IDamageReceiver.h"

namespace oc {
class Rigidbody;
}
class AIVehicle;
class DestroyGameObject;
class VehicleComponent;
class VehicleWreckage;

class ExtraVehicleControl : public oc::Component, public oc::IDamageReceiver, public ITargetable, public IRecyclable {
    OC_COMPONENT(ExtraVehicleControl)
public:
    static constexpr const char* kDestroyedKey = "VEHICLE_DESTROYED";
    static constexpr float kUsedClearDistance = 75;  // recycler distance once not driven by traffic
    static constexpr double kVictimMemory = 0.5;      // seconds of game time

    // false when the vehicle is blown up, true when the object is removed otherwise.
    oc::Event<bool> Destroyed;

    float maxHealth = 500;
    float health = 500;
    float arrestAmount = 50;     // points for destroying a full-health traffic vehicle
    float speedPoint = 10;       // m/s from which a collision hurts
    float damageMultiplier = 5;  // run-over damage per m/s
    oc::Ref<VehicleWreckage> wreckage;
    oc::Ref<VehicleComponent> vehicleComponent;
    oc::Ref<AIVehicle> AIControl;
    oc::Ref<DestroyGameObject> spawnClear;
    oc::Ref<oc::Rigidbody> rbody;
    std::vector<oc::Ref<oc::IDamageReceiver>> victimList;

    static void DeclareFields(oc::Fields<ExtraVehicleControl>& f);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCollisionEnter(const oc::Collision& collision) override;

    // IDamageReceiver (the damage events are not offered)
    void TakeDamage(const oc::DamageRecord& damage) override;
    // ITargetable
    oc::Transform* LockOnPoint() override;
    // IRecyclable
    bool IsVehicle() const override { return true; }
    int VehicleStatus() const override;
    bool IsDead() const override { return health <= 0; }
    void ReturnToSpawner() override;

    // Full health again (the recycler, before pooling).
    void ResetData();
    bool dying() const { return dying_; }

private:
    void OnStatusChanged(::VehicleStatus status);
    oc::Routine DeathRoutine(oc::DamageRecord damage);
    oc::Routine ForgetVictim(oc::Ref<oc::IDamageReceiver> victim);
    void Spark(const oc::DamageRecord& damage);

    oc::Ref<oc::Object> lockOnPoint_;
    bool dying_ = false;
};
