#pragma once
// A "beat this group" step: it spawns enemies on the navigation mesh around itself, puts a
// target marker on each and completes when all of them are dead; a spawn-only step (justSpawn)
// leaves them to themselves and completes at the end of the frame. A tracking step gives up
// after 10 unusable positions in a row, a spawn-only step after 10 in all; with none spawned
// it completes at the end of the frame. Leaving the step unfinished removes the living
// enemies it tracks.
//
// An enemy is tracked through its character's health component (its death event and is-dead
// query) and kept in the world through its far-away clean-up being switched off.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/routines/Routine.h"
#include "game/quests/MobType.h"
#include "game/quests/QuestPointBase.h"

namespace oc {
class Sprite;
}

class FightQuestPoint : public QuestPointBase {
    OC_COMPONENT(FightQuestPoint)
public:
    static constexpr int kSpawnTries = 10;
    static constexpr float kNavSampleDistance = 2;  // metres
    static constexpr float kClearRadius = 1;        // metres kept free of obstacles
    static constexpr float kSpawnLift = 0.2f;       // metres above the mesh
    // Room for a fight's enemies (the content spawns up to four), made with the step: it is
    // first activated mid-play.
    static constexpr std::size_t kEnemyRoom = 8;

    MobType type = MobType::Thug;
    float spawnRange = 10;  // metres around the step
    int spawnAmount = 3;
    oc::Sprite* icon = nullptr;
    float iconSizeMul = 1;
    int currentAmount = 0;
    bool justSpawn = false;
    std::vector<oc::Ref<oc::Object>> enemyList;

    FightQuestPoint() { enemyList.reserve(kEnemyRoom); }

    static void DeclareFields(oc::Fields<FightQuestPoint>& f);

    void Activate() override;
    void Deactivate() override;
    void OnDestroy() override;
    void OnEnemyDeath(oc::Object* target);
    oc::Routine WaitComplete();

private:
    void Untrack();
};
