/*
 * Follows the player from low health through death to the revive window and its countdown. Each
 * test starts its own city, then changes health, kills or drops the player, and reads the result
 * from the HUD, the save file, the log or the ads shown.
 */
#include <fstream>

#include <nlohmann/json.hpp>

#include "DeathFixture.h"
#include "engine/core/Prefs.h"

namespace {

using DeathTest = DeathFixture;

TEST_F(DeathTest, LowHealthWarnsAndOffersHealingUntilItRisesAgain) {
    StartCity();
    SetHealthFraction(0.4f);
    EXPECT_FALSE(deadUI->lowHealthBackground->activeSelf());
    SetHealthFraction(0.25f);
    EXPECT_TRUE(deadUI->lowHealthBackground->activeSelf());
    EXPECT_TRUE(deadUI->lowHPAudio->isPlaying()) << "the warning sound";
    EXPECT_TRUE(heal->activeSelf()) << "the heal notification";
    // The warning is off at 0.4, on at 0.25 and off again at 0.35, so a small recovery is enough
    // to clear it.
    SetHealthFraction(0.35f);
    EXPECT_FALSE(deadUI->lowHealthBackground->activeSelf());
    EXPECT_FALSE(WindowShows());

    // Muting sound effects mutes the warning at once.
    ExtraDataManager::Instance()->UpdatePrefValue("SFX", 0);
    EXPECT_TRUE(deadUI->lowHPAudio->mute);
    ExtraDataManager::Instance()->UpdatePrefValue("SFX", 1);
    EXPECT_FALSE(deadUI->lowHPAudio->mute);
}

TEST_F(DeathTest, DeathCalmsThePoliceSavesShowsTheInterstitialAndOpensTheWindowWithAFullRing) {
    StartCity();
    // Low health brings the heal notification up first; without that, its absence after death
    // would prove nothing.
    SetHealthFraction(0.2f);
    ASSERT_TRUE(heal->activeSelf());
    Kill();
    EXPECT_FLOAT_EQ(police->ArrestGauge(), LawEnforcer::kMinGauge) << "-100, clamped by the gauge";
    EXPECT_FALSE(heal->activeSelf()) << "the heal notification goes";
    EXPECT_TRUE(WindowShows());
    EXPECT_TRUE(deadUI->isOfferShowing());
    EXPECT_FLOAT_EQ(deadUI->reviveImage->fillAmount(), 1);
    EXPECT_TRUE(player->characterController->isRagdolled()) << "the body is down";

    std::ifstream in(ExtraDataManager::Instance()->SaveFilePath());
    ASSERT_TRUE(in.good()) << "saved at the moment of death";
    // With exceptions turned off, a broken file comes back as a discarded value, which the next
    // line turns into a plain test failure.
    const auto save = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(save.is_discarded());
    // The fallback of -1 keeps a missing key from passing as a health of 0.
    EXPECT_EQ(save.value("health", -1.0), 0) << "so that loading it applies the death penalty";

    Frames(3);
    EXPECT_EQ(Shows(oc::AdFormat::Interstitial, DeadUI::kRespawnInterstitial), 1);
}

TEST_F(DeathTest, TheRingRunsOutInRealTimeEvenWhilePausedLeavingOnlyGivingUp) {
    StartCity();
    Kill();
    stage->PauseStage();
    // Half of the 8 s ring. Scaled time would have moved only 0.004 s, leaving the ring
    // practically full.
    Seconds(4);
    EXPECT_TRUE(deadUI->isOfferShowing());
    EXPECT_NEAR(deadUI->reviveImage->fillAmount(), 0.5f, 0.02f);
    Seconds(4.2);
    EXPECT_FALSE(deadUI->isOfferShowing()) << "8 s of real time at a time scale of 0.001";
    EXPECT_TRUE(WindowShows());
    EXPECT_TRUE(CancelShows());
    stage->ResumeStage();
}

TEST_F(DeathTest, TheKillZoneBelowTheCityKillsWhatFallsIntoIt) {
    StartCity();
    // The player is placed directly at the depth of the kill zone, and a few frames let the
    // trigger notice.
    player->PlaceAt({20, -58, 20}, oc::Quat(1, 0, 0, 0));
    Frames(3);
    EXPECT_TRUE(engine->log().Contains("Death Triggered"));
    EXPECT_TRUE(player->characterController->isDead());
    EXPECT_TRUE(WindowShows());
}

}  // namespace
