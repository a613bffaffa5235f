#pragma once
// An officer, beside ExtraEnemyControl: it walks the spawner's sidewalks and switches between
// the law enforcer's normal and arrest behaviours as the player stops or starts being wanted.
// A player's blow makes the player wanted (gauge at least 30) and killing an officer adds 20.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class AIController;
class StateMachineController;
struct DamageRecord;
}  // namespace oc
class ExtraEnemyControl;
class QuestIndicator;

class PoliceOfficer : public oc::Component {
    OC_COMPONENT(PoliceOfficer)
public:
    static constexpr float kHitGauge = 30;
    static constexpr float kKillArrestPoints = 20;

    oc::Ref<oc::StateMachineController> behaviourController;
    oc::Ref<ExtraEnemyControl> controller;

    static void DeclareFields(oc::Fields<PoliceOfficer>&) {}

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void StartArrest();
    void StopArrest();

private:
    void OnStartReceiveDamage(const oc::DamageRecord& damage);
    void ShowIndicator(bool show);

    oc::Ref<oc::AIController> ai_;
    oc::Ref<QuestIndicator> indicator_;
};
