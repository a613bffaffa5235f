/*
 * Checks how a stage paces its interstitial ads: a countdown runs to zero, an opportunity comes
 * due, and it opens the ad break, the interstitial countdown, the rating popup or nothing at all.
 * Each test starts the game, writes the prefs and settings it depends on, and only then starts the
 * stage, whose AdsUIControl it keeps. It then moves time on by frames or seconds and reads back
 * the countdown, the count stored in the prefs and the state of the panels. Later tests follow the
 * two panels to their ends, where an offer pays money or a character trial is asked for.
 */
#include <set>

#include "AdsFixture.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/ExtraDataManager.h"
#include "game/services/AdsBreakUI.h"
#include "game/services/InterReward.h"
#include "game/services/InterUI.h"
#include "game/services/KestrelRemoteConfig.h"
#include "game/services/MarlinAdManager.h"
#include "game/core/PopupDialogCanvas.h"
#include "game/services/PopupRateGame.h"
#include "support/TempDir.h"

namespace adstest {
namespace {

class AdsPacingTest : public AdsFixture {
protected:
    // Null until a test starts a stage. The helpers that use it do not check it, so they may only
    // be called after that.
    AdsUIControl* pacing = nullptr;
    // The pref is written before StartStage because a stage started without it has skipAds set.
    // The assertion on the last line returns from this helper only, not from the test that called
    // it.
    void StartTutorialDone() {
        Start();
        engine->prefs().SetInt("TutorialShown", 1);
        pacing = StartStage();
        ASSERT_NE(pacing, nullptr);
    }
    // Makes the next opportunity come on the next frame and handles it.
    void Opportunity() {
        // An opportunity is handled on the frame that finds the countdown at exactly 0. A small
        // positive value would need two frames: one to be clamped to 0 and one to be handled.
        pacing->currentInterTime = 0;
        Frames(1);
    }
    bool BreakShown() { return pacing->adsBreakUI->object().activeSelf(); }
    bool InterShown() { return pacing->interUI->object().activeSelf(); }
    // The count lives in the prefs, not in the stage, so a test can write it ahead to reach a
    // chosen opportunity: with 3 stored, the next one is the fourth.
    int InterShow() { return engine->prefs().GetInt("interShow", 0); }
};

TEST_F(AdsPacingTest, BeforeTheTutorialTheFirstOpportunityShowsNothingAndRestartsTheInterval) {
    Start();
    pacing = StartStage();
    EXPECT_TRUE(pacing->skipAds);
    EXPECT_NEAR(pacing->currentInterTime, 75, 0.1);
    // 74.8 s stop just short of 75, and the next 0.5 s carry to 75.3. The opportunity falls inside
    // that step and the new countdown has already lost about 0.3 s, which is why 55 is checked
    // with a tolerance of 0.5.
    Seconds(74.8);
    EXPECT_EQ(InterShow(), 0);
    Seconds(0.5);
    EXPECT_EQ(InterShow(), 1) << "the opportunity still counts";
    EXPECT_FALSE(BreakShown());
    EXPECT_FALSE(InterShown());
    EXPECT_FALSE(pacing->skipAds);
    EXPECT_NEAR(pacing->currentInterTime, 55, 0.5);
    Seconds(55);
    EXPECT_EQ(InterShow(), 2);
    EXPECT_TRUE(BreakShown()) << "the ad break comes first";
    EXPECT_EQ(pacing->currentInterTime, -1) << "stopped until something restarts it";
}

TEST_F(AdsPacingTest, AfterTheTutorialTheFirstOpportunityComesAtSeventyFiveSeconds) {
    StartTutorialDone();
    // With nothing left to skip, the first opportunity opens the break, where a stage begun before
    // the tutorial shows its first panel only at the second.
    EXPECT_FALSE(pacing->skipAds);
    Seconds(74.8);
    EXPECT_FALSE(BreakShown());
    Seconds(0.5);
    EXPECT_TRUE(BreakShown());
}

TEST_F(AdsPacingTest, TheRemoteSettingsSetTheFirstOpportunityAndTheInterval) {
    // The server file has to exist and be named in the settings before the service starts, so both
    // are done in the callback passed to Start.
    Start([this](oc::ServiceSettings& s) {
        oc::test::WriteText(dir / "server.json", R"({"time_first_show_inter": "30", "time_show_ads_inter_in_game": "20"})");
        s.remoteConfig.serverFile = (dir / "server.json").string();
    });
    // The config is fetched over some frames, and the stage must start after it has arrived. The
    // assertion below proves that: 75 is the fallback, so reading 30 means the file's value is in
    // place.
    engine->world().CreateObject("Service")->AddComponent<GameService>();
    Frames(20);
    ASSERT_FLOAT_EQ(KestrelRemoteConfig::GetFloatConfig("time_first_show_inter", 75), 30);
    pacing = StartStage();
    EXPECT_FLOAT_EQ(pacing->interTime, 20);
    EXPECT_NEAR(pacing->currentInterTime, 30, 0.1);
    Seconds(30.2);
    EXPECT_EQ(InterShow(), 1);
    EXPECT_NEAR(pacing->currentInterTime, 20, 0.5);
}

TEST_F(AdsPacingTest, RemoteValuesOutsideTheirRangeAnswerTheDefaultAndThePacingGoesOn) {
    // "nan" and "inf" parse as floats but are no number; a negative countdown never reaches
    // the due 0. Each would stop interstitial pacing for the whole stage; 0 or 1e-30 seconds
    // would open an opportunity every frame.
    for (const char* value : {"nan", "inf", "-inf", "NaN", "-20", "1e300", "0", "1e-30", "9.5", "3601"}) {
        SCOPED_TRACE(value);
        Start([&](oc::ServiceSettings& s) {
            // The same value goes into both settings, so each case tests the first delay and the
            // interval together. 9.5 and 3601 are ordinary numbers that are still refused, while
            // 20 and 30 are accepted in the test above.
            oc::test::WriteText(dir / "server.json", std::string(R"({"time_first_show_inter": ")") + value +
                                                         R"(", "time_show_ads_inter_in_game": ")" + value + "\"}");
            s.remoteConfig.serverFile = (dir / "server.json").string();
        });
        // Without this interShow would carry over: the first case leaves it at 2, so the second
        // would read 3 where 1 is expected.
        engine->prefs().DeleteAll();  // the data folder is the same for every case
        engine->world().CreateObject("Service")->AddComponent<GameService>();
        Frames(20);
        pacing = StartStage();
        ASSERT_NE(pacing, nullptr);
        EXPECT_FLOAT_EQ(pacing->interTime, 55);
        EXPECT_NEAR(pacing->currentInterTime, 75, 0.1);
        Seconds(75.2);
        EXPECT_EQ(InterShow(), 1);
        EXPECT_NEAR(pacing->currentInterTime, 55, 0.5) << "the next opportunity is counted down";
        Seconds(55);
        EXPECT_EQ(InterShow(), 2);
    }
}

TEST_F(AdsPacingTest, TheCountdownIsClampedToExactlyZeroSoNoOpportunityIsSkipped) {
    StartTutorialDone();
    // 0.01 s is less than a frame, so a plain subtraction would jump past 0. The first frame
    // clamps to 0 and counts nothing; the second finds the 0, counts the opportunity and leaves
    // -1, the stopped state.
    pacing->currentInterTime = 0.01f;
    Frames(1);
    EXPECT_EQ(pacing->currentInterTime, 0.0f);
    EXPECT_EQ(InterShow(), 0);
    Frames(1);
    EXPECT_EQ(pacing->currentInterTime, -1.0f);
    EXPECT_EQ(InterShow(), 1);
    EXPECT_TRUE(BreakShown());
}

TEST_F(AdsPacingTest, TheFourthOpportunityOfTheDeviceShowsTheRatingPopupInsteadOfAPanel) {
    StartTutorialDone();
    // Three opportunities already counted make the next one the fourth. Unlike a panel, which
    // leaves the countdown stopped at -1, the rating popup restarts it at once.
    engine->prefs().SetInt("interShow", 3);
    Opportunity();
    EXPECT_EQ(InterShow(), 4);
    ASSERT_TRUE(Marlin::PopupRateGame::Instantiated());
    EXPECT_TRUE(Marlin::PopupRateGame::Instance()->isShow);
    EXPECT_FALSE(BreakShown());
    EXPECT_FALSE(InterShown());
    EXPECT_NEAR(pacing->currentInterTime, pacing->interTime, 0.1) << "the pacing goes on";
    EXPECT_TRUE(pacing->interShowed) << "the alternation is untouched";
}

TEST_F(AdsPacingTest, TheRatingPopupUsesUpAPendingSkipSoTheNextOpportunityShowsItsPanel) {
    Start();  // the tutorial never shown: this stage's first opportunity is skipped
    engine->prefs().SetInt("interShow", 3);
    pacing = StartStage();
    ASSERT_TRUE(pacing->skipAds);
    // Two special cases meet here: the count goes from 3 to 4 and skipAds is still set. The popup
    // clears skipAds; left set, it would cost the following opportunity its panel too.
    Opportunity();
    EXPECT_EQ(InterShow(), 4);
    EXPECT_TRUE(Marlin::PopupRateGame::Instance()->isShow);
    EXPECT_FALSE(pacing->skipAds);
    Marlin::PopupRateGame::Instance()->Hide();
    Opportunity();
    EXPECT_TRUE(BreakShown()) << "the next opportunity is not swallowed as well";
}

TEST_F(AdsPacingTest, FromTheFifthOpportunityTheCountStaysAndThePanelsAlternate) {
    StartTutorialDone();
    engine->prefs().SetInt("interShow", 5);
    // Starting at 5, the count is no longer raised, so it cannot pass through the fourth
    // opportunity again and the rating popup is never created. The break comes first, then the two
    // panels take turns.
    const bool breakExpected[] = {true, false, true, false};
    for (bool expectBreak : breakExpected) {
        Opportunity();
        EXPECT_EQ(InterShow(), 5);
        EXPECT_EQ(BreakShown(), expectBreak);
        EXPECT_EQ(InterShown(), !expectBreak);
        // Closes whichever panel is open, so the next round sees only the panel it opened itself.
        pacing->ResetTimer();
        EXPECT_FALSE(BreakShown());
        EXPECT_FALSE(InterShown());
    }
    EXPECT_FALSE(Marlin::PopupRateGame::Instantiated());
}

TEST_F(AdsPacingTest, AnExclusivePopupHoldsTheOpportunityOnRealTime) {
    StartTutorialDone();
    oc::Object* shop = engine->world().CreateObject("Shop");
    hudRoot->exclusiveElement.push_back(shop);
    // The stage is paused before the opportunity comes due, so the wait for the shop to close has
    // to run on real time.
    stage->PauseStage();
    Opportunity();
    Seconds(3);
    EXPECT_EQ(InterShow(), 0);
    EXPECT_TRUE(pacing->IsOpportunityRunning());
    // The shop stays in exclusiveElement; being inactive is enough to release the held
    // opportunity.
    shop->SetActive(false);
    Seconds(1.1);
    EXPECT_EQ(InterShow(), 1);
    EXPECT_TRUE(BreakShown());
}

TEST_F(AdsPacingTest, EveryAdRequestRestartsThePacingEvenWhilePaused) {
    StartTutorialDone();
    Opportunity();
    ASSERT_TRUE(BreakShown());
    stage->PauseStage();
    // No ad manager in this scene: the request fails, and still restarts the pacing.
    const int status = Marlin::MarlinAdManager::ShowAdsReward([](int) {}, "video_revive", true);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(Marlin::PopupDialogCanvas::Instance()->text->text(), "No Video!");
    // Compared exactly, because no frame runs between the request and this line.
    EXPECT_FLOAT_EQ(pacing->currentInterTime, 55);
    EXPECT_FALSE(BreakShown());
    EXPECT_FALSE(pacing->IsOpportunityRunning());
    // Moved away from 55 so that a restart by the interstitial request shows.
    pacing->currentInterTime = 10;
    Marlin::MarlinAdManager::ShowInterstitial("inter_respawn");
    EXPECT_FLOAT_EQ(pacing->currentInterTime, 55);
}

TEST_F(AdsPacingTest, TheOfferIsAlwaysAMultipleOfFiftyFromThreeHundredToNineHundredFifty) {
    StartTutorialDone();
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        // Each Show draws a new reward, before the offer itself opens. From 300 to 950 in steps of
        // 50 there are (950 - 300) / 50 + 1 = 14 values, and with even odds 300 draws all but
        // surely meet each one.
        pacing->interUI->Show();
        const int r = pacing->interUI->interReward->reward;
        EXPECT_EQ(r % 50, 0) << r;
        EXPECT_GE(r, 300);
        EXPECT_LE(r, 950);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 14u) << "every step from 300 to 950 comes up";
}

TEST_F(AdsPacingTest, TheInterstitialCountdownOpensTheOfferWhichPaysOnceOnDeclineOrTenfoldForAVideo) {
    Start();
    engine->prefs().SetInt("TutorialShown", 1);
    StartAds();
    pacing = StartStage();
    ExtraDataManager* profile = ExtraDataManager::Instance();
    profile->SetMoney(1000);
    InterUI& inter = *pacing->interUI;
    InterReward& offer = *inter.interReward;
    EXPECT_FALSE(offer.object().activeSelf()) << "the offer starts hidden";

    inter.Show();
    // The countdown lasts 5 s. After 1.1 s there are 3.9 left, shown rounded up as 4, and the bar
    // stands at 3.9 / 5 = 0.78.
    Seconds(1.1);
    EXPECT_EQ(inter.timer->text(), "ADS in 4 seconds");
    EXPECT_NEAR(inter.progressDisplay->fillAmount(), 0.78, 0.02);
    Seconds(4.1);
    EXPECT_TRUE(offer.object().activeSelf());
    EXPECT_FALSE(InterShown()) << "the offer restarted the pacing, which closed the countdown";
    EXPECT_FLOAT_EQ(static_cast<float>(engine->time().timeScale()), 0.001f);
    // At a time scale of 0.001 this second adds only a thousandth of a second of game time, so the
    // amount could not finish counting up on scaled time.
    Seconds(1);
    EXPECT_EQ(offer.amountDisplay->text(), std::to_string(offer.reward)) << "counted up on real time";

    // Copied because the next Show draws a new reward. Declining pays at the click, before the
    // interstitial has run its course.
    const int reward = offer.reward;
    ASSERT_TRUE(offer.declineBtn->Click());
    EXPECT_EQ(profile->Money(), 1000 + reward);
    EXPECT_FLOAT_EQ(static_cast<float>(engine->time().timeScale()), 1.0f);
    EXPECT_EQ(Shows(oc::AdFormat::Interstitial, "inter_ingame"), 1);
    Seconds(3);
    EXPECT_EQ(profile->Money(), 1000 + reward) << "the interstitial pays nothing more";

    inter.Show();
    Seconds(5.5);
    ASSERT_TRUE(offer.object().activeSelf());
    const int second = offer.reward;
    ASSERT_TRUE(offer.acceptBtn->Click());
    EXPECT_EQ(Shows(oc::AdFormat::Rewarded, "video_inter_reward"), 1);
    Seconds(3);
    // The video pays ten times the second offer on top of the first. With offers of 400 and 300
    // the money ends at 1000 + 400 + 3000 = 4400.
    EXPECT_EQ(profile->Money(), 1000 + reward + 10 * second);
}

TEST_F(AdsPacingTest, TheAdBreakEndsByOfferingTheTrialWithItsAdFlag) {
    StartTutorialDone();
    std::vector<bool> trials;
    AdsBreakUI& brk = *pacing->adsBreakUI;
    Opportunity();
    ASSERT_TRUE(BreakShown());
    // 5 s minus 2.1 leaves 2.9, shown rounded up as 3.
    Seconds(2.1);
    EXPECT_EQ(brk.timer->text(), "Power up in 3 seconds");
    Seconds(3.1);
    EXPECT_FALSE(BreakShown());
    EXPECT_NEAR(pacing->currentInterTime, 55, 0.5) << "without a trial panel, the pacing restarts";

    // Set only now, so the first break ended with no handler and fell back to restarting the
    // pacing. The second one calls the handler once, with true.
    stage->showCharacterTrial = [&](bool showAds) { trials.push_back(showAds); };
    brk.Show();
    Seconds(5.2);
    EXPECT_EQ(trials, std::vector<bool>{true});
}

TEST_F(AdsPacingTest, GoingToTheBackgroundInAStageLetsGoOfTheSticks) {
    StartTutorialDone();
    auto* stick = engine->world().CreateObject("Stick")->AddComponent<oc::Joystick>();
    Frames(1);
    stick->SetValue({1, 0});
    int rotationResets = 0;
    pacing->resetRotationJoystick = [&] { ++rotationResets; };
    // Only the change to the background releases the stick and resets the rotation; coming back
    // must not reset it a second time.
    engine->SetApplicationPaused(true);
    EXPECT_EQ(stick->Direction(), oc::Vec2(0, 0));
    EXPECT_EQ(rotationResets, 1);
    engine->SetApplicationPaused(false);
    EXPECT_EQ(rotationResets, 1);
}

}  // namespace
}  // namespace adstest
