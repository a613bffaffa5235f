/*
 * Ties one officer to the law enforcer: it registers itself, takes on the current state of the
 * arrest and reports the player's blows to the gauge. The enforcer calls back StartArrest and
 * StopArrest as the gauge crosses 0, and each swaps the behaviour and restarts the state machine.
 * A blow can thus return to the same officer as a StartArrest call while its damage handler is
 * still running.
 */
#include "game/population/PoliceOfficer.h"

#include "engine/core/Object.h"
#include "game/population/ExtraEnemyControl.h"
#include "game/population/LawEnforcer.h"
#include "game/quests/QuestIndicator.h"
#include "platform/character/AIController.h"
#include "platform/character/DamageRecord.h"
#include "platform/character/HealthComponent.h"
#include "platform/character/StateMachineController.h"

OC_REGISTER_COMPONENT(PoliceOfficer)

void PoliceOfficer::OnCreate() {
    controller = GetComponent<ExtraEnemyControl>();
    behaviourController = GetComponent<oc::StateMachineController>();
    ai_ = GetComponent<oc::AIController>();
    if (oc::AIController* ai = ai_.get()) {
        if (LawEnforcer* law = LawEnforcer::Instance())
            if (law->waypointArea) ai->SetWaypointArea(law->waypointArea.get());
        ai->onStartReceiveDamage.Subscribe(this, &PoliceOfficer::OnStartReceiveDamage);
    }
}

void PoliceOfficer::OnStart() {
    LawEnforcer* law = LawEnforcer::Instance();
    if (law) law->Add(this);
    // The enforcer calls its officers only when the gauge crosses 0, so one that joins during an
    // arrest has to read the state itself.
    if (law && law->Wanted()) StartArrest();
    else StopArrest();
}

void PoliceOfficer::OnDestroy() {
    if (oc::AIController* ai = ai_.get()) ai->onStartReceiveDamage.Unsubscribe(this, &PoliceOfficer::OnStartReceiveDamage);
}

void PoliceOfficer::ShowIndicator(bool show) {
    // The fight step that let the officer out hangs its marker on it.
    if (!indicator_) indicator_ = GetComponentInChildren<QuestIndicator>(true);
    if (QuestIndicator* marker = indicator_.get()) marker->object().SetActive(show);
}

void PoliceOfficer::StartArrest() {
    ShowIndicator(true);
    LawEnforcer* law = LawEnforcer::Instance();
    if (oc::StateMachineController* fsm = behaviourController.get()) {
        // Without an arrest behaviour to set, the machine restarts with the one it already has.
        if (law && law->arrestBehaviour) fsm->SetBehaviour(law->arrestBehaviour);
        fsm->Restart();
    }
}

void PoliceOfficer::StopArrest() {
    ShowIndicator(false);
    // The target goes before the restart, so the normal behaviour does not begin with it.
    if (oc::AIController* ai = ai_.get()) ai->DropTarget();
    LawEnforcer* law = LawEnforcer::Instance();
    if (oc::StateMachineController* fsm = behaviourController.get()) {
        if (law && law->normalBehaviour) fsm->SetBehaviour(law->normalBehaviour);
        fsm->Restart();
    }
}

void PoliceOfficer::OnStartReceiveDamage(const oc::DamageRecord& damage) {
    oc::AIController* ai = ai_.get();
    if (!ai) return;
    const bool immortal = ai->health && ai->health->isImmortal;
    const bool kills = !ai->isDead() && !immortal && ai->currentHealth() <= static_cast<float>(damage.damageValue);
    oc::Object* sender = damage.sender.get();
    if (sender && sender->transform().root().object().CompareTag("Player"))
        if (LawEnforcer* law = LawEnforcer::Instance()) {
            // The floor is applied before the bonus: a kill takes a gauge of 0 to 30 and then 50,
            // and a gauge of 100 to 120.
            if (law->ArrestGauge() < kHitGauge) law->SetArrestGauge(kHitGauge);
            if (kills) law->SetArrestGauge(law->ArrestGauge() + kKillArrestPoints);
        }
    // Has to come last, because raising the gauge from 0 runs StartArrest on this officer too,
    // which shows the marker.
    if (kills) ShowIndicator(false);
}
