// Death and revive where they meet the city's own points and events: heal points, bosses.

#include "DeathFixture.h"
#include "game/core/SaveData.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/Navigation.h"
#include "game/world_events/BossFight.h"
#include "game/world_events/BossFightEvent.h"

namespace {

using ReviveInTheCityTest = DeathFixture;

TEST_F(ReviveInTheCityTest, AHealPointNeitherRaisesNorChargesADeadPlayer) {
    StartCity();
    oc::Object* point = engine->world().Find("HealPoint01");
    ASSERT_NE(point, nullptr);
    ExtraDataManager* profile = ExtraDataManager::Instance();
    profile->SetMoney(1000);
    Kill();
    ASSERT_TRUE(WindowShows());
    // The body lies on the point, as it does where a player falls while healing.
    player->PlaceAt(point->transform().position() + oc::Vec3(0, 0.1f, 0), oc::Quat(1, 0, 0, 0));
    Seconds(1.5);
    EXPECT_TRUE(health().isDead());
    EXPECT_EQ(profile->Money(), 1000);
    EXPECT_TRUE(WindowShows()) << "the revive window stays the way back";
    ASSERT_TRUE(profile->SaveGame());
    EXPECT_EQ(profile->lastSave->health, 0.f) << "the death penalty still applies at the next load";
}


TEST_F(ReviveInTheCityTest, ABossDroppedDuringTheReviveWindowLeavesItsTenSecondsWhole) {
    StartCity();
    auto* event = engine->world().FindObjectOfType<BossFightEvent>(true);
    ASSERT_NE(event, nullptr);
    stage->RevivePlayer(true);  // as a watched revive video does
    ASSERT_TRUE(health().isImmortal);
    event->Activate(player->transform().position() + oc::Vec3(60, 0, 0));
    ASSERT_TRUE(event->cutSceneRunning()) << "the city has room beside the spawn";
    Seconds(3);
    EXPECT_FALSE(event->cutSceneRunning());
    EXPECT_TRUE(health().isImmortal) << "the cut-scene's end is not the revive's";
    Seconds(6.5);
    EXPECT_TRUE(health().isImmortal);
    Seconds(1);
    EXPECT_FALSE(health().isImmortal) << "ten game seconds after the revive";
}

TEST_F(ReviveInTheCityTest, GivingUpBesideALivingBossStartsOverOutOfItsReach) {
    // A boss standing at the spawn point would kill every respawn again, halving the money
    // each time: the respawn moves out of its reach while it lives.
    StartCity();
    auto* event = engine->world().FindObjectOfType<BossFightEvent>(true);
    ASSERT_NE(event, nullptr);
    const oc::Vec3 spawn = stage->spawnPoint->transform().position();
    oc::Object* boss = event->SpawnBoss(spawn + oc::Vec3(6, 0.5f, 0));
    ASSERT_NE(boss, nullptr);
    auto* fight = boss->GetComponent<BossFight>();
    ASSERT_NE(fight, nullptr);
    player->PlaceAt(spawn + oc::Vec3(0, 0, 3), oc::Quat(1, 0, 0, 0));
    Frames(3);
    Kill();
    Seconds(2.5);
    ASSERT_TRUE(CancelShows());
    deadUI->cancelBtn->Click();
    Frames(3);
    const oc::Vec3 at = player->transform().position();
    const oc::Vec3 b = boss->transform().position();
    const float apart = glm::length(oc::Vec2(at.x - b.x, at.z - b.z));
    EXPECT_GE(apart, 120.0f + fight->respawnMargin) << "beyond the boss's rockets";
    oc::NavMeshHit hit;
    EXPECT_TRUE(oc::Navigation::Of(*engine).SamplePosition(at, hit, 1.0f)) << "on walkable ground";
    Seconds(5);
    EXPECT_FALSE(health().isDead());
    EXPECT_GT(player->transform().position().y, -5.0f) << "standing in the city, not falling";

    // Once the boss is gone the spawn point is the spawn point again.
    fight->health->ChangeHealth(0);
    Seconds(6);
    Kill();
    Seconds(2.5);
    deadUI->cancelBtn->Click();
    Frames(3);
    const oc::Vec3 back = player->transform().position();
    EXPECT_LT(glm::length(oc::Vec2(back.x - spawn.x, back.z - spawn.z)), 1.5f);
}

}  // namespace
