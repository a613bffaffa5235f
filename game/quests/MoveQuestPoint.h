#pragma once
// A "reach this place" step: it completes when the player enters its trigger volume. It only
// receives contacts while it is shown, that is while it runs.

#include "engine/assets/TypeRegistry.h"
#include "game/quests/QuestPointBase.h"

class MoveQuestPoint : public QuestPointBase {
    OC_COMPONENT(MoveQuestPoint)
public:
    static constexpr const char* kPlayerTag = "Player";

    static void DeclareFields(oc::Fields<MoveQuestPoint>& f) { f.AddBase<QuestPointBase>(); }

    void Activate() override { QuestPointBase::Activate(); }
    void OnTriggerEnter(oc::Collider& other) override;
};
