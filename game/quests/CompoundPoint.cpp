/*
 * Starts all sub-steps together, counts their Completed signals to decide when the whole step is
 * done, and passes deactivation on to them.
 */
#include "game/quests/CompoundPoint.h"

OC_REGISTER_COMPONENT(CompoundPoint)

void CompoundPoint::Activate() {
    completedQuests = 0;
    QuestPointBase::Activate();
    for (const auto& ref : MustCompletePoint)
        if (QuestPointBase* p = ref.get()) {
            p->Activate();
            p->Completed.Subscribe(this, &CompoundPoint::OnCompleteSubPoint);
        }
    for (const auto& ref : ExtraPoint)
        if (QuestPointBase* p = ref.get()) {
            p->Activate();
            if (MustCompletePoint.empty()) p->Completed.Subscribe(this, &CompoundPoint::OnCompleteSubPoint);
        }
}

void CompoundPoint::OnCompleteSubPoint() {
    ++completedQuests;
    // With no required sub-steps the size is 0, so the first extra one to finish gives 1 >= 0 and
    // completes the step; with three, the third does.
    if (completedQuests >= static_cast<int>(MustCompletePoint.size())) Complete();
}

void CompoundPoint::Deactivate() {
    for (const auto& ref : MustCompletePoint)
        if (QuestPointBase* p = ref.get()) p->Deactivate();
    for (const auto& ref : ExtraPoint)
        if (QuestPointBase* p = ref.get()) p->Deactivate();
    QuestPointBase::Deactivate();
}
