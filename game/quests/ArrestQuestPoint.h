#pragma once
// A "get the police after you" step: it lifts the arrest gauge to arrestAmount (a gauge
// already at or above it is left alone; an amount below 1 is always imposed) and completes at
// the end of the frame. The chase that follows belongs to the police.

#include "engine/assets/TypeRegistry.h"
#include "engine/routines/Routine.h"
#include "game/quests/QuestPointBase.h"

class ArrestQuestPoint : public QuestPointBase {
    OC_COMPONENT(ArrestQuestPoint)
public:
    int arrestAmount = 0;

    static void DeclareFields(oc::Fields<ArrestQuestPoint>& f) {
        f.AddBase<QuestPointBase>();
        f.Add("arrestAmount", &ArrestQuestPoint::arrestAmount);
    }

    void Activate() override;
    oc::Routine WaitComplete();
};
