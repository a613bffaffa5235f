/*
 * Ties one boss to the event that spawned it and to the stage that picks respawn points. Begin
 * must run first: it stores the owner and subscribes to the boss's death and to the respawn
 * choice. From then on either OnDead or OnDestroy closes the fight, both through End, which drops
 * the subscriptions and the marker. The shared flag ended_ lets the first of the two report to the
 * event and silences the other.
 */
#include "game/world_events/BossFight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/Navigation.h"
#include "game/core/ExtraStageManager.h"
#include "game/quests/QuestIndicator.h"
#include "game/world_events/BossFightEvent.h"
#include "platform/character/HealthComponent.h"
#include "platform/character/MeleeAttack.h"
#include "platform/character/ShooterWeapon.h"

OC_REGISTER_COMPONENT(BossFight)

void BossFight::Begin(BossFightEvent& owner, QuestIndicator* bossMarker) {
    fightEvent = &owner;
    marker = bossMarker;
    health = object().GetComponentInChildren<oc::HealthComponent>(true);
    if (health) health->onDead.Subscribe(this, &BossFight::OnDead);
    if (ExtraStageManager::HaveInstance()) {
        stage_ = ExtraStageManager::Instance();
        stage_->choosingRespawn.Subscribe(this, &BossFight::KeepRespawnOutOfReach);
    }
}

float BossFight::Reach() const {
    // Starting from 0 means an unarmed boss has no reach, so respawnMargin alone keeps the player
    // away. With a weapon range of 25 and a blow of 2 + 1 the result is 25, and the default margin
    // makes the clearance 35 m.
    float reach = 0;
    for (const auto* w : object().GetComponentsInChildren<oc::ShooterWeapon>(true)) reach = std::max(reach, w->range);
    for (const auto* m : object().GetComponentsInChildren<oc::MeleeAttack>(true))
        reach = std::max(reach, m->reach + m->radius);
    return reach;
}

void BossFight::KeepRespawnOutOfReach(oc::Vec3& at) {
    if (ended_ || (health && health->isDead())) return;
    const oc::Vec3 boss = transform().position();
    const auto flatDistance = [&](const oc::Vec3& p) { return glm::length(oc::Vec2(p.x - boss.x, p.z - boss.z)); };
    const float clearance = Reach() + respawnMargin;
    if (flatDistance(at) >= clearance) return;
    oc::Navigation& nav = oc::Navigation::Of(engine());
    // Straight away from the boss first, then turning further round on either side.
    const oc::Vec2 away(at.x - boss.x, at.z - boss.z);
    // Measured from +Z, with x as the sine part, to match the sin/cos pair that builds the probe.
    // A point practically on top of the boss has no direction, so it falls back to 0, which is +Z.
    const float base = glm::length(away) > 1e-3f ? std::atan2(away.x, away.y) : 0.0f;
    constexpr int kTries = 12;
    constexpr float kStep = glm::radians(30.0f);
    constexpr float kSampleDistance = 10;
    for (int i = 0; i < kTries && nav.hasMesh(); ++i) {
        // The integer division gives 0, 1, 1, 2, 2 and so on, and the parity picks the side: 0,
        // +30, -30, +60, -60 degrees, up to +180 at i = 11. Twelve tries thus cover the whole
        // circle once.
        const float angle = base + kStep * static_cast<float>((i + 1) / 2) * (i % 2 ? 1.0f : -1.0f);
        // Probing kSampleDistance past the clearance leaves room for the navigation mesh to pull
        // the point back toward the boss; the snapped point is still measured before it is taken.
        const oc::Vec3 probe(boss.x + std::sin(angle) * (clearance + kSampleDistance), at.y,
                             boss.z + std::cos(angle) * (clearance + kSampleDistance));
        oc::NavMeshHit hit;
        if (nav.SamplePosition(probe, hit, kSampleDistance) && flatDistance(hit.position) >= clearance) {
            at = hit.position;
            return;
        }
    }
    oc::Log::Warning("{}: no walkable point {} m away for the respawn; the player starts at the spawn point",
                     object().name(), clearance);
}

void BossFight::OnDead(oc::Object*) {
    if (ended_) return;
    End();
    if (BossFightEvent* owner = fightEvent.get()) owner->OnBossDefeated(*this);
}

void BossFight::End() {
    // Set before anything else here, so the OnDestroy that follows a death returns early and the
    // event counts this boss down once.
    ended_ = true;
    if (oc::HealthComponent* h = health.get()) h->onDead.Unsubscribe(this, &BossFight::OnDead);
    if (ExtraStageManager* stage = stage_.get()) stage->choosingRespawn.Unsubscribe(this, &BossFight::KeepRespawnOutOfReach);
    if (QuestIndicator* m = marker.get()) engine().world().Destroy(&m->object());
}

void BossFight::OnDestroy() {
    if (ended_) return;
    End();
    if (BossFightEvent* owner = fightEvent.get()) owner->OnBossGone(*this);
}
