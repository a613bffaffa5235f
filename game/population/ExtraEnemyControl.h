#pragma once
// The game's layer over every non-player character (pedestrians, thugs, officers, quest
// enemies): harm done by the player raises the arrest gauge, blows show blood, death plays a
// sound, drops loot and leaves a corpse for five seconds. It keeps the spawner's counts while
// enabled and lets the spawner park the character in its cache (Suspend) and bring it back
// (Resume). Walking, fleeing and fighting belong to the AI controller and its state machine.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/routines/Routine.h"
#include "game/core/ExtraCollectible.h"
#include "game/core/IRecyclable.h"
#include "game/player/ITargetable.h"
#include "game/population/WeightedList.h"

namespace oc {
class AIController;
class AudioClip;
class AudioSource;
class StateMachineController;
struct DamageRecord;
}  // namespace oc
class DestroyGameObject;

class ExtraEnemyControl : public oc::Component, public ITargetable, public IRecyclable {
    OC_COMPONENT(ExtraEnemyControl)
public:
    static constexpr float kCorpseSeconds = 5;
    static constexpr float kDropMinDistance = 2, kDropMaxDistance = 3.5f;

    oc::Ref<oc::AIController> aiControl;          // same object, at creation
    oc::Ref<DestroyGameObject> spawnClear;         // same object, may be missing
    std::vector<oc::AudioClip*> deathSound;        // one is played at death
    oc::Ref<oc::AudioSource> audioSource;          // same object, at creation
    oc::Ref<oc::StateMachineController> fsmController;  // same object, may be missing
    float arrestAmount = 20;  // gauge points for a kill from full health
    WeightedList<ExtraCollectible::DropType> dropTable;

    static void DeclareFields(oc::Fields<ExtraEnemyControl>& f);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Parks the character: AI, physics, state machine and recycler off.
    void Suspend();
    // Undoes Suspend.
    void Resume();
    bool suspended() const { return suspended_; }

    // ITargetable: the first direct child tagged "LockOnPoint", else the root.
    oc::Transform* LockOnPoint() override;

    // IRecyclable (the population recycler).
    bool IsVehicle() const override { return false; }
    int VehicleStatus() const override { return 0; }
    bool IsDead() const override;
    // Onto the spawner's pedestrian cache, suspended; without a spawner the character goes.
    void ReturnToSpawner() override;

private:
    void OnStartReceiveDamage(const oc::DamageRecord& damage);
    oc::Routine Die();
    void DropLoot();
    static void SetLayerRecursively(oc::Object& o, int layer, int keepLayer);

    oc::Ref<oc::Object> lockOnPoint_;
    bool suspended_ = false;
    bool dying_ = false;
};
