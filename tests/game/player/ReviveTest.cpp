/*
 * Follows the player from death through the dead window and back to life. A rewarded video watched
 * to its end revives on the spot, one closed early changes nothing, and giving up respawns at the
 * spawn point without a video. Each path kills the player, waits for the window's buttons, clicks
 * one and then checks health, position and ragdoll state. The last test uses the same kind of
 * video to refill throwables.
 */
#include "DeathFixture.h"
#include "game/player/CustomThrowControl.h"
#include "platform/character/ThrowManager.h"

namespace {

using ReviveTest = DeathFixture;

TEST_F(ReviveTest, AWatchedVideoRevivesOnTheSpotAndTheBodyGetsUp) {
    StartCity();
    player->PlaceAt({12, 0.1f, 8}, oc::Quat(1, 0, 0, 0));
    Frames(5);
    Kill();
    Seconds(2.5);  // the interstitial plays out
    ASSERT_TRUE(deadUI->isOfferShowing());
    deadUI->reviveBtn->Click();
    Seconds(2.5);
    EXPECT_EQ(Shows(oc::AdFormat::Rewarded, DeadUI::kRevivePlacement), 1);
    EXPECT_FLOAT_EQ(health().currentHealth, health().maxHealth) << "full health";
    EXPECT_TRUE(health().isImmortal) << "ten seconds of safety";
    EXPECT_FALSE(WindowShows());
    const oc::Vec3 at = player->transform().position();
    // Only the ground distance counts, so the height of the lying or rising body does not matter.
    EXPECT_LT(glm::distance(oc::Vec2(at.x, at.z), oc::Vec2(12, 8)), 1.5f) << "where it fell";
    Seconds(1.5);
    EXPECT_FALSE(player->characterController->isRagdolled()) << "up 1.2 s after the health came back";
}

TEST_F(ReviveTest, AVideoClosedEarlyChangesNothing) {
    // The setting makes the rewarded video end before its reward is earned.
    StartCity([](oc::ServiceSettings& s) { s.ads.watchToEnd = false; });
    Kill();
    Seconds(2.5);
    deadUI->reviveBtn->Click();
    Seconds(2.5);
    EXPECT_TRUE(health().isDead());
    EXPECT_TRUE(WindowShows());
    EXPECT_TRUE(deadUI->isOfferShowing()) << "the ring still runs";
    EXPECT_TRUE(player->characterController->isRagdolled());
}

TEST_F(ReviveTest, GivingUpRespawnsAtTheSpawnPointWithoutAnyVideo) {
    StartCity();
    player->PlaceAt({30, 0.1f, -20}, oc::Quat(1, 0, 0, 0));
    Frames(5);
    Kill();
    Seconds(2.5);
    ASSERT_TRUE(CancelShows());
    deadUI->cancelBtn->Click();
    EXPECT_FALSE(WindowShows());
    // A few frames are enough for the respawn; the position is read here while the body may still
    // be down, and again after the stand-up.
    Frames(3);
    EXPECT_EQ(Shows(oc::AdFormat::Rewarded), 0) << "never the reward path";
    EXPECT_GT(health().currentHealth, 0) << "the reloaded profile sets the player up again";
    EXPECT_TRUE(health().isImmortal);
    const oc::Vec3 at = player->transform().position();
    const oc::Vec3 spawn = stage->spawnPoint->transform().position();
    EXPECT_LT(glm::distance(oc::Vec2(at.x, at.z), oc::Vec2(spawn.x, spawn.z)), 1.5f);
    Seconds(1.5);
    EXPECT_FALSE(player->characterController->isRagdolled());
    // Getting up can move the character to where its bones lie, so a correct position right after
    // the respawn does not prove this one.
    const oc::Vec3 up = player->transform().position();
    EXPECT_LT(glm::distance(oc::Vec2(up.x, up.z), oc::Vec2(spawn.x, spawn.z)), 1.5f) << "the body got up at the spawn";

    // The window opens again at the next death, with a full ring.
    Seconds(10);
    // The waits since the respawn add up to 11.5 s, longer than the ten seconds of safety after a
    // revive, so this blow can kill.
    Kill();
    EXPECT_TRUE(WindowShows());
    EXPECT_TRUE(deadUI->isOfferShowing());
}

// Knocked down first, the body lies on its own when the killing blow comes: the respawn must
// still carry it to the spawn point, or its stand-up takes the player back to where it lay.
TEST_F(ReviveTest, GivingUpAfterAKnockDownGetsUpAtTheSpawnPoint) {
    StartCity();
    player->PlaceAt({30, 0.1f, -20}, oc::Quat(1, 0, 0, 0));
    Frames(5);
    oc::DamageRecord blow;
    // One point of damage leaves the player alive, so the knock-down and the killing blow stay two
    // separate events; three senseless seconds keep the body down well past the ten frames below.
    blow.damageValue = 1;
    blow.activeRagdoll = true;
    blow.senselessTime = 3;
    player->characterController->TakeDamage(blow);
    Frames(10);
    ASSERT_TRUE(player->characterController->isRagdolled());
    Kill();
    Seconds(2.5);
    ASSERT_TRUE(CancelShows());
    deadUI->cancelBtn->Click();
    // Long enough for the stand-up to have run, which is the moment a body left behind would pull
    // the player away from the spawn point.
    Seconds(3);
    EXPECT_FALSE(player->characterController->isRagdolled());
    const oc::Vec3 at = player->transform().position();
    const oc::Vec3 spawn = stage->spawnPoint->transform().position();
    EXPECT_LT(glm::distance(oc::Vec2(at.x, at.z), oc::Vec2(spawn.x, spawn.z)), 1.5f);
    EXPECT_NEAR(at.y, spawn.y, 1.0f);
}

TEST_F(ReviveTest, ThrowablesThatRunOutAreRefilledByAVideo) {
    StartCity();
    auto* control = player->GetComponent<CustomThrowControl>();
    ASSERT_NE(control, nullptr);
    oc::ThrowManager& throws = *control->throwManager;
    control->throwBtn = engine->world().CreateObject("ThrowBtn")->AddComponent<oc::Button>();
    control->OnStart();  // binds the button given now
    // Only the amount matters here: two are left, though no throwable object is set.
    throws.SetThrowable(nullptr, 2);
    control->throwBtn->Click();
    Seconds(2.5);
    EXPECT_EQ(Shows(oc::AdFormat::Rewarded), 0) << "with throwables left the press is the controller's";

    // Now the count is empty and the throwable is still null, so the refill has to supply both the
    // amount and the object.
    throws.SetThrowable(nullptr, 0);
    control->throwBtn->Click();
    Seconds(2.5);
    // No rewarded video had been shown up to the first press, so this single one belongs to the
    // press with nothing left.
    EXPECT_EQ(Shows(oc::AdFormat::Rewarded, CustomThrowControl::kRefillPlacement), 1);
    EXPECT_EQ(throws.currentAmount(), CustomThrowControl::kRefillAmount);
    EXPECT_EQ(throws.throwable.get(), control->throwObject.get());
    EXPECT_TRUE(engine->log().Contains("Throwables left: 5"));
}

}  // namespace
