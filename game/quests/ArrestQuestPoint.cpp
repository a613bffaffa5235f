/*
 * Sets the arrest gauge when the step is activated, then completes the step from a routine;
 * without a law enforcer it still completes.
 */
#include "game/quests/ArrestQuestPoint.h"

#include "game/population/LawEnforcer.h"

OC_REGISTER_COMPONENT(ArrestQuestPoint)

void ArrestQuestPoint::Activate() {
    if (LawEnforcer* police = LawEnforcer::Instance()) {
        const float amount = static_cast<float>(arrestAmount);
        if (arrestAmount < 1 || police->ArrestGauge() < amount) police->SetArrestGauge(amount);
    }
    QuestPointBase::Activate();
    StartRoutine(WaitComplete(), "WaitComplete");
}

oc::Routine ArrestQuestPoint::WaitComplete() {
    co_await oc::EndOfFrame();
    Complete();
}
