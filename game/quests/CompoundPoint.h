#pragma once
// A step made of several steps run at once. With required sub-steps it completes when all of
// them are done and its extra sub-steps are side content; without required ones it completes
// with the first extra sub-step done. A failed sub-step is never counted: the line's countdown
// then decides.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "game/quests/QuestPointBase.h"

class CompoundPoint : public QuestPointBase {
    OC_COMPONENT(CompoundPoint)
public:
    std::vector<oc::Ref<QuestPointBase>> MustCompletePoint;
    std::vector<oc::Ref<QuestPointBase>> ExtraPoint;
    int completedQuests = 0;

    static void DeclareFields(oc::Fields<CompoundPoint>& f) {
        f.AddBase<QuestPointBase>();
        f.Add("MustCompletePoint", &CompoundPoint::MustCompletePoint);
        f.Add("ExtraPoint", &CompoundPoint::ExtraPoint);
    }

    void Activate() override;
    void Deactivate() override;
    void OnCompleteSubPoint();
};
