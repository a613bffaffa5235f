#pragma once
// Put on each boss by the boss event: it watches the boss's health and tells the event once,
// either when the boss dies (the event pays) or when it leaves the scene alive. The boss's
// target marker is removed with the fight's end.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class HealthComponent;
}
class BossFightEvent;
class QuestIndicator;

class BossFight : public oc::Component {
    OC_COMPONENT(BossFight)
public:
    oc::Ref<BossFightEvent> fightEvent;
    oc::Ref<QuestIndicator> marker;
    oc::Ref<oc::HealthComponent> health;

    // Starts watching; a boss without a health component can only leave.
    void Begin(BossFightEvent& owner, QuestIndicator* bossMarker);
    bool ended() const { return ended_; }

    void OnDestroy() override;

private:
    void OnDead(oc::Object* target);
    void End();

    bool ended_ = false;
};
