// Death and revive where they meet the city's own points and events: heal points, bosses.

#include "DeathFixture.h"
#include "game/core/SaveData.h"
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

}  // namespace
