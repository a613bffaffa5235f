// A scripted boss fight through the game's own content: the first city, the boss event's boss
// with its behaviour, and a fresh player with nothing but the starting pistol and abilities. The
// player stands its ground, faces the boss, fires the pistol whenever it can, spends its three
// power shots as the ability allows and fights on with its fists once the rounds are gone. The boss must fall in about a minute and the player
// must live through it; the event pays its reward.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/character/DamageRecord.h"

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/player/ExtraCharacterSkill.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/population/ExtraEnemyControl.h"
#include "game/world_events/BossFightEvent.h"
#include "platform/character/CharacterController.h"
#include "platform/character/ControllerInput.h"
#include "platform/character/HealthComponent.h"
#include "platform/character/ShooterComponent.h"
#include "support/ContentConfig.h"

namespace {

constexpr double kFrame = 1.0 / 30;

TEST(BossFightPlayTest, AFreshPlayerBeatsTheBossInAboutAMinute) {
    oc::Engine engine{oc::test::ContentConfig()};
    engine.prefs().SetInt("TutorialShown", 1);  // the first-run tour pauses the stage
    ASSERT_TRUE(engine.scenes().LoadScene("City"));
    auto seconds = [&](double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) engine.Step(kFrame);
    };
    seconds(3);  // dropped from the plane, the pistol drawn
    auto* player = dynamic_cast<ExtraPlayerControl*>(ExtraStageManager::Instance()->player.get());
    ASSERT_NE(player, nullptr);
    player->PlaceAt({0, 0.1f, -90}, oc::Quat(1, 0, 0, 0));
    seconds(0.5);
    oc::ShooterComponent* shooter = player->controllerInput ? player->controllerInput->shooter.get() : nullptr;
    ExtraCharacterSkill* skills = player->abilityManager.get();
    oc::HealthComponent* health = player->characterController->health.get();
    ASSERT_TRUE(shooter && skills && health);
    for (int tries = 0; tries < 4 && !shooter->currentWeapon(); ++tries) {
        player->SwitchNextWeapon();
        seconds(0.5);
    }
    ASSERT_NE(shooter->currentWeapon(), nullptr) << "the starting pistol";

    auto events = engine.world().FindObjectsOfType<BossFightEvent>(true);
    ASSERT_EQ(events.size(), 1u);
    const int money = ExtraDataManager::Instance()->Money();
    oc::Ref<oc::Object> boss = events[0]->SpawnBoss({0, 0.1f, -70});
    ASSERT_TRUE(boss);
    oc::HealthComponent* bossHealth = boss->GetComponent<oc::HealthComponent>();
    oc::Transform* aim = boss->GetComponent<ExtraEnemyControl>()->LockOnPoint();

    double fight = 0, lastPowerShot = -10;
    std::string log;
    bossHealth->onReceiveDamage.Subscribe([&](const oc::DamageRecord& d) { log += fmt::format(" {:.0f}:{}", fight, d.damageValue); });
    for (; fight < 120 && boss && !bossHealth->isDead() && !health->isDead(); fight += kFrame) {
        const oc::Vec3 to = aim->position() - player->transform().position();
        if (glm::length(oc::Vec2(to.x, to.z)) > 0.1f) player->transform().SetRotation(oc::LookRotation({to.x, 0, to.z}));
        if (skills->ability4UseCount > 0 && fight - lastPowerShot > 4) {
            skills->StartPowerShot();
            lastPowerShot = fight;
        } else if (shooter->currentWeapon() && shooter->ammoCount() == 0 && shooter->ReserveAmmo() == 0) {
            player->SwitchNextWeapon();  // out of rounds: fists
        } else if (shooter->currentWeapon()) {
            shooter->ShootAt(aim->position());
        } else {
            player->controllerInput->AttackOnce();
        }
        engine.Step(kFrame);
    }
    ASSERT_TRUE(boss);
    EXPECT_TRUE(bossHealth->isDead()) << "after " << fight << " s the boss has " << bossHealth->currentHealth
                                      << " left; blows (second:damage):" << log;
    EXPECT_FALSE(health->isDead()) << "the boss killed the player after " << fight << " s";
    EXPECT_GT(fight, 15) << "a boss, not a thug";
    EXPECT_LT(fight, 75) << "about a minute";
    seconds(1);
    EXPECT_GE(ExtraDataManager::Instance()->Money(), money + events[0]->moneyReward) << "the reward is paid";
    RecordProperty("fight_seconds", static_cast<int>(fight));
    RecordProperty("player_health_left", static_cast<int>(health->currentHealth));
}

}  // namespace
