/*
 * Watches one boss and tells its BossFightEvent how the fight ended, defeated or gone. Begin links
 * the two, and ended_ makes sure only one of the reports is sent.
 */
#include "game/world_events/BossFight.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/quests/QuestIndicator.h"
#include "game/world_events/BossFightEvent.h"
#include "platform/character/HealthComponent.h"

OC_REGISTER_COMPONENT(BossFight)

void BossFight::Begin(BossFightEvent& owner, QuestIndicator* bossMarker) {
    fightEvent = &owner;
    marker = bossMarker;
    health = object().GetComponentInChildren<oc::HealthComponent>(true);
    if (health) health->onDead.Subscribe(this, &BossFight::OnDead);
}

void BossFight::OnDead(oc::Object*) {
    if (ended_) return;
    // Ending first means that if the owner destroys the boss in reply, OnDestroy does not also
    // report it gone.
    End();
    if (BossFightEvent* owner = fightEvent.get()) owner->OnBossDefeated(*this);
}

void BossFight::End() {
    ended_ = true;
    if (oc::HealthComponent* h = health.get()) h->onDead.Unsubscribe(this, &BossFight::OnDead);
    if (QuestIndicator* m = marker.get()) engine().world().Destroy(&m->object());
}

void BossFight::OnDestroy() {
    // Reached without a death, for example when the boss is removed.
    if (ended_) return;
    End();
    if (BossFightEvent* owner = fightEvent.get()) owner->OnBossGone(*this);
}
