#pragma once
// Put on each boss by the boss event: it watches the boss's health and tells the event once,
// either when the boss dies (the event pays) or when it leaves the scene alive. The boss's
// target marker is removed with the fight's end. While the boss lives, a player who gives
// up starts over out of the boss's reach, not beside it.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace oc {
class HealthComponent;
}
class BossFightEvent;
class ExtraStageManager;
class QuestIndicator;

class BossFight : public oc::Component {
    OC_COMPONENT(BossFight)
public:
    oc::Ref<BossFightEvent> fightEvent;
    oc::Ref<QuestIndicator> marker;
    oc::Ref<oc::HealthComponent> health;
    // Metres kept between a respawning player and the boss beyond its longest reach (its
    // weapons' range, its blows' reach), which the boss's own template sets.
    float respawnMargin = 10;

    // Starts watching; a boss without a health component can only leave.
    void Begin(BossFightEvent& owner, QuestIndicator* bossMarker);
    bool ended() const { return ended_; }

    void OnDestroy() override;

private:
    void OnDead(oc::Object* target);
    void End();
    // The stage's respawn choice: a point within reach of this living boss moves away from it.
    void KeepRespawnOutOfReach(oc::Vec3& at);
    float Reach() const;

    oc::Ref<ExtraStageManager> stage_;

    bool ended_ = false;
};
