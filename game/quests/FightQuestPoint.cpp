/*
 * Spawns a group of enemies around the step and counts their deaths. Activate picks random points,
 * keeps those that lie on the mesh and clear of obstacles, and subscribes to each tracked enemy's
 * death event. OnEnemyDeath counts down to Complete, while a step that tracks nobody completes
 * through WaitComplete instead. The subscriptions point back at this component, so Untrack has to
 * run before the list is cleared or the step goes away.
 */
#include "game/quests/FightQuestPoint.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "game/core/DestroyGameObject.h"
#include "game/quests/QuestIndicator.h"
#include "game/quests/QuestManager.h"
#include "platform/character/HealthComponent.h"

OC_REGISTER_COMPONENT(FightQuestPoint)

void FightQuestPoint::DeclareFields(oc::Fields<FightQuestPoint>& f) {
    f.AddBase<QuestPointBase>();
    f.Add("mobType", &FightQuestPoint::type);  // "type" names the component in content
    f.Add("spawnRange", &FightQuestPoint::spawnRange);
    f.Add("spawnAmount", &FightQuestPoint::spawnAmount);
    f.Add("icon", &FightQuestPoint::icon);
    f.Add("iconSizeMul", &FightQuestPoint::iconSizeMul);
    f.Add("justSpawn", &FightQuestPoint::justSpawn);
}

void FightQuestPoint::Activate() {
    // A repeated activation first lets go of the previous group, so that its deaths do not lower
    // the new count. Those enemies stay in the world.
    Untrack();
    enemyList.clear();
    currentAmount = 0;
    QuestManager* manager = QuestManager::Instance();
    oc::Engine& e = engine();
    oc::Navigation& nav = oc::Navigation::Of(e);
    // Without a manager the mask is 0, which skips the obstacle test below.
    const std::uint32_t obstacles = manager ? e.layers().GetMask(manager->obstacleLayer) : 0;
    const oc::Vec3 centre = transform().position();
    int tries = kSpawnTries;
    while (tries > 0 && currentAmount < spawnAmount) {
        const oc::Vec2 d = e.random().InsideUnitCircle() * spawnRange;
        oc::NavMeshHit hit;
        if (!nav.SamplePosition(centre + oc::Vec3(d.x, 0, d.y), hit, kNavSampleDistance, oc::Navigation::kAllAreas)) {
            --tries;
            continue;
        }
        const oc::Vec3 spawn = hit.position + oc::Vec3(0, kSpawnLift, 0);
        // The sphere's centre is 0.2 m above the mesh and its radius is 1 m, so it reaches 0.8 m
        // below the mesh point: a layer that includes the ground would get in the way of spawning.
        if (obstacles && e.system<oc::Physics>()->CheckSphere(spawn, kClearRadius, obstacles, oc::QueryTriggerInteraction::Ignore)) {
            --tries;
            continue;
        }
        oc::Object* templ = manager ? manager->GetRandomMob(type) : nullptr;
        if (!templ) {
            oc::Log::Info("fight step \"{}\": no enemy template of kind {}; it spawns no more", object().name(), MobTypeName(type));
            break;
        }
        oc::Object* enemy = e.world().Instantiate(*templ, oc::Vec3(0, -1000, 0), oc::Quat(1, 0, 0, 0));
        enemy->transform().SetPosition(spawn);
        if (manager && manager->PfQuestIndicator)
            if (QuestIndicator* marker = e.world().Instantiate(*manager->PfQuestIndicator)->GetComponent<QuestIndicator>()) {
                marker->SetUp(*enemy);
                marker->SetIcon(icon, iconSizeMul);
            }
        // Counts spawn-only enemies too, because the loop ends on this number.
        ++currentAmount;
        if (justSpawn) continue;
        auto* health = enemy->GetComponentInChildren<oc::HealthComponent>(true);
        if (!health) oc::Log::Info("fight step \"{}\": enemy \"{}\" has no health to lose", object().name(), enemy->name());
        else health->onDead.Subscribe(this, &FightQuestPoint::OnEnemyDeath);
        if (auto* clear = enemy->GetComponentInChildren<DestroyGameObject>(true)) clear->SetEnabled(false);
        enemyList.emplace_back(enemy);
        // A tracked spawn restores the full number of tries; the spawn-only path has already left
        // through the continue above, so its tries keep running down.
        tries = kSpawnTries;
    }
    QuestPointBase::Activate();
    // Tests the list, not the count: three spawn-only enemies give a count of 3 but an empty list.
    // Completion waits for the routine, so it does not happen inside Activate.
    if (enemyList.empty()) StartRoutine(WaitComplete(), "WaitComplete");
}

oc::Routine FightQuestPoint::WaitComplete() {
    co_await oc::EndOfFrame();
    Complete();
}

void FightQuestPoint::OnEnemyDeath(oc::Object* target) {
    // Deaths reported while the step is hidden do not count.
    if (!object().activeInHierarchy()) return;
    if (target)
        if (auto* marker = target->GetComponentInChildren<QuestIndicator>(true)) engine().world().Destroy(&marker->object());
    // Counts from the number spawned, not the number wanted: if 2 of 3 found a place, the second
    // death completes the step.
    if (--currentAmount <= 0) Complete();
}

void FightQuestPoint::Untrack() {
    // Enemies already gone from the world give a null ref and are skipped.
    for (const auto& ref : enemyList)
        if (oc::Object* enemy = ref.get())
            if (auto* health = enemy->GetComponentInChildren<oc::HealthComponent>(true))
                health->onDead.Unsubscribe(this, &FightQuestPoint::OnEnemyDeath);
}

void FightQuestPoint::Deactivate() {
    // Before the destroying, so that no death event raised by the clean-up can count towards
    // completion.
    Untrack();
    for (const auto& ref : enemyList)
        if (oc::Object* enemy = ref.get()) {
            auto* health = enemy->GetComponentInChildren<oc::HealthComponent>(true);
            // The dead are left to their own removal.
            if (!health || !health->isDead()) engine().world().Destroy(enemy);
        }
    enemyList.clear();
    QuestPointBase::Deactivate();
}

// Tracked enemies may outlive the step, and their events must not keep calling it.
void FightQuestPoint::OnDestroy() { Untrack(); }
