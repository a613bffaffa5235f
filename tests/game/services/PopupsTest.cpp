/*
 * Plays the rating popup, the waiting overlay and the consent question through their buttons and
 * checks the state each leaves behind. A rating of four or five stars goes through a store review
 * request and then a launch, with the overlay on top until the flow ends or times out; a lower one
 * just closes. The consent answer is stored in agreeGDPR, and by default the boot scene holds both
 * the ads and the main menu until there is one. The rating and overlay tests need only Start,
 * while the consent tests load the boot scene.
 */
#include "AdsFixture.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/LoadingStartManager.h"
#include "game/services/PopupGDPR.h"
#include "game/services/PopupRateGame.h"
#include "game/services/WaitingCanvas.h"
#include "platform/services/LocalStoreReview.h"

namespace adstest {
namespace {

using Marlin::PopupRateGame;

class PopupsTest : public AdsFixture {
protected:
    PopupRateGame* rate = nullptr;
    // The adjustment has to pass through Start, which applies it before the services are
    // installed. It can be called again within a test: Start replaces the engine and rate is
    // fetched anew.
    void ShowRating(const std::function<void(oc::ServiceSettings&)>& adjust = {}) {
        Start(adjust);
        rate = PopupRateGame::Instance();
        ASSERT_NE(rate, nullptr);
        EXPECT_FALSE(rate->object().activeSelf()) << "hidden until shown";
        rate->Show();
        Frames(1);  // its first frame wires the stars
    }
    // Counts the images that carry sprite 1, the filled star; sprite 0 is the empty one.
    int Filled() {
        int n = 0;
        for (const auto& img : rate->listImgStar) n += img->sprite == rate->listSprStar[1];
        return n;
    }
    bool Active(const oc::Ref<oc::Button>& b) { return b->object().activeSelf(); }
    // Looked up on each call, because a second Start installs new services and a kept reference
    // would still point to the earlier ones.
    oc::LocalStoreReview& store() { return *oc::Services::Instance().localStoreReview(); }
    // Instantiated() is asked first, since Instance() can create the overlay and a mere question
    // should not.
    bool Waiting() { return WaitingCanvas::Instantiated() && WaitingCanvas::Instance()->object().activeSelf(); }
};

TEST_F(PopupsTest, AStarMustBeChosenBeforeConfirmAndALowerStarEmptiesTheOnesAbove) {
    ShowRating();
    ASSERT_EQ(rate->listBtnStar.size(), 5u);
    EXPECT_EQ(Filled(), 0);
    EXPECT_FALSE(Active(rate->btnConfirm)) << "no confirm before a star";
    EXPECT_TRUE(Active(rate->btnNoThanks));
    // List indices start at 0, so button 3 gives 4 stars. Choosing a star also swaps the no-thanks
    // button for confirm.
    ASSERT_TRUE(rate->listBtnStar[3]->Click());
    EXPECT_EQ(rate->star, 4);
    EXPECT_EQ(Filled(), 4);
    EXPECT_TRUE(Active(rate->btnConfirm));
    EXPECT_FALSE(Active(rate->btnNoThanks));
    // Button 1 lowers the rating to 2: images 0 and 1 stay filled and image 2 must go back to the
    // empty sprite.
    ASSERT_TRUE(rate->listBtnStar[1]->Click());
    EXPECT_EQ(rate->star, 2);
    EXPECT_EQ(Filled(), 2);
    EXPECT_EQ(rate->listImgStar[0]->sprite, rate->listSprStar[1]);
    EXPECT_EQ(rate->listImgStar[1]->sprite, rate->listSprStar[1]);
    EXPECT_EQ(rate->listImgStar[2]->sprite, rate->listSprStar[0]);
}

TEST_F(PopupsTest, ThreeStarsCloseWithoutAReview) {
    ShowRating();
    rate->listBtnStar[2]->Click();
    ASSERT_TRUE(rate->btnConfirm->Click());
    EXPECT_FALSE(rate->object().activeSelf());
    // Longer than the whole review flow takes in the next test, so a request that was merely late
    // would still be counted.
    Seconds(3);
    EXPECT_EQ(store().requests(), 0);
    EXPECT_FALSE(Waiting());
}

TEST_F(PopupsTest, FourStarsOrMoreGoThroughTheStoreReviewBehindTheWaitingOverlay) {
    ShowRating();
    rate->listBtnStar[4]->Click();
    ASSERT_TRUE(rate->btnConfirm->Click());
    EXPECT_TRUE(Waiting());
    EXPECT_EQ(WaitingCanvas::Instance()->text->text(), "Loading");
    // The popup stays active beneath the overlay and closes only when the flow has ended.
    EXPECT_TRUE(rate->object().activeSelf());
    Seconds(0.7);
    // After 0.7 seconds the request has been answered and the launch made, but the review is still
    // open, so the overlay must stay. It has ended by 1.9 seconds.
    EXPECT_EQ(store().requests(), 1);
    EXPECT_EQ(store().launches(), 1);
    EXPECT_TRUE(Waiting());
    Seconds(1.2);
    EXPECT_EQ(store().reviewsShown(), 1);
    EXPECT_FALSE(Waiting());
    EXPECT_FALSE(rate->object().activeSelf());
}

TEST_F(PopupsTest, ReviewErrorsEndTheFlowQuietlyWithTheirName) {
    struct Case {
        const char* request;
        const char* launch;
        const char* logged;
        int launches;
    };
    // A failed request ends the flow before any launch, hence 0; a failed launch has still been
    // attempted, hence 1. In both cases no review is shown.
    for (const Case c : {Case{"StoreNotFound", "", "StoreNotFound", 0}, Case{"", "LaunchFlowFailed", "LaunchFlowFailed", 1}}) {
        SCOPED_TRACE(c.logged);
        ShowRating([&](oc::ServiceSettings& s) {
            s.storeReview.requestError = c.request;
            s.storeReview.launchError = c.launch;
        });
        rate->listBtnStar[3]->Click();
        rate->btnConfirm->Click();
        Seconds(2);
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(store().launches(), c.launches);
        EXPECT_EQ(store().reviewsShown(), 0);
        EXPECT_FALSE(Waiting());
        EXPECT_FALSE(rate->object().activeSelf());
    }
}

TEST_F(PopupsTest, ANeverAnsweringStoreLeavesThePopupButTheOverlayGoesAfterFifteenRealSeconds) {
    // With a delay of -1 the store gives no answer, so only the overlay's own time-out can end the
    // wait.
    ShowRating([](oc::ServiceSettings& s) { s.storeReview.requestDelaySeconds = -1; });
    engine->time().SetTimeScale(0.001);  // a paused stage does not stretch it
    rate->listBtnStar[4]->Click();
    rate->btnConfirm->Click();
    // 14.8 and then 0.4 more seconds bracket the 15-second time-out.
    Seconds(14.8);
    EXPECT_TRUE(Waiting());
    Seconds(0.4);
    EXPECT_FALSE(Waiting());
    // The time-out removes the overlay only; the popup is still open and needs its own Hide.
    EXPECT_TRUE(rate->object().activeSelf());
    rate->Hide();
    EXPECT_FALSE(rate->object().activeSelf());
}

TEST_F(PopupsTest, TheWaitingOverlayRestartsItsTimeOutAndCallsItsActionOnce) {
    Start();
    WaitingCanvas* w = WaitingCanvas::Instance();
    ASSERT_NE(w, nullptr);
    int timeouts = 0;
    w->Show("Loading", [&] { ++timeouts; }, 2);
    Seconds(1.5);
    // The two actions add different amounts, 1 and 10, so the final sum tells which of them ran
    // and how often.
    w->Show("Still loading", [&] { timeouts += 10; }, 2);
    // 3 seconds after the first Show its 2-second limit has passed, but the second one has used
    // only 1.5 of its own.
    Seconds(1.5);
    EXPECT_TRUE(w->isShow) << "the first time-out was replaced";
    Seconds(1);
    EXPECT_FALSE(w->isShow);
    // A sum of 11 would mean that the replaced action ran too, and 20 that the new one ran twice.
    EXPECT_EQ(timeouts, 10);
    w->Show("Again", [&] { ++timeouts; }, 1);
    w->Hide();
    Seconds(2);
    EXPECT_EQ(timeouts, 10) << "hiding cancels the time-out";
}

// --- the consent pop-up at boot ---

class ConsentTest : public AdsFixture {
protected:
    // Searches inactive objects as well, because an already answered question stays in the scene
    // as an inactive popup.
    void Boot() {
        engine->scenes().LoadScene(0);
        Frames(1);
        consent = engine->world().FindObjectOfType<PopupGDPR>(true);
    }
    PopupGDPR* consent = nullptr;
};

TEST_F(ConsentTest, TheStartUpWaitsForTheAnswerAndDecliningStillContinuesIt) {
    Start();
    Boot();
    ASSERT_NE(consent, nullptr);
    EXPECT_TRUE(consent->IsShow());
    Seconds(2);
    EXPECT_EQ(engine->scenes().activeSceneName(), "Boot") << "nothing starts before the answer";
    ASSERT_NE(AdManager::Instance(), nullptr);
    // The ad manager is there from the boot scene on, but its mediation is created only once the
    // question is answered.
    EXPECT_EQ(AdManager::Instance()->Mediation, nullptr);

    ASSERT_TRUE(consent->btnNoThanks->Click());
    // Declining is stored as 2 and agreeing as 1, so a refusal counts as an answer and differs
    // from a question not yet answered.
    EXPECT_EQ(engine->prefs().GetInt("agreeGDPR"), 2);
    // Both buttons are locked at once, so a second click cannot replace the stored answer.
    EXPECT_FALSE(consent->btnAgree->interactable);
    EXPECT_FALSE(consent->btnNoThanks->interactable);
    EXPECT_FALSE(consent->IsShow());
    Seconds(2);
    EXPECT_EQ(engine->scenes().activeSceneName(), "MainMenu");
    ASSERT_NE(AdManager::Instance(), nullptr) << "the ad manager survives the scene load";
    EXPECT_NE(AdManager::Instance()->Mediation, nullptr) << "the ads started";
    EXPECT_EQ(engine->world().FindObjectsOfType<MediationController>().size(), 1u);
}

TEST_F(ConsentTest, AgreeingStoresOneAndAnAnsweredQuestionIsNotAskedAgain) {
    Start();
    Boot();
    ASSERT_TRUE(consent->btnAgree->Click());
    EXPECT_EQ(engine->prefs().GetInt("agreeGDPR"), 1);
    Seconds(2);
    EXPECT_EQ(engine->scenes().activeSceneName(), "MainMenu");

    // A later launch: the answer is kept and the start-up does not wait.
    engine->world().Destroy(&AdManager::Instance()->object());
    // The ad manager outlives scene loads, so the old one has to be gone before the second boot;
    // otherwise the last check could pass on mediation left from the first.
    Frames(1);
    Boot();
    ASSERT_NE(consent, nullptr);
    EXPECT_FALSE(consent->IsShow());
    EXPECT_FALSE(consent->object().activeSelf());
    Seconds(2);
    EXPECT_EQ(engine->scenes().activeSceneName(), "MainMenu");
    EXPECT_EQ(engine->prefs().GetInt("agreeGDPR"), 1);
    EXPECT_NE(AdManager::Instance()->Mediation, nullptr);
}

TEST_F(ConsentTest, WithoutHoldingTheMenuComesUpUnderTheQuestion) {
    Start();
    const auto scene = oc::Json::parse(oc::test::ReadText(engine->assets().SceneFile("Boot")));
    oc::Json objects = scene.at("objects");
    // Replaces the node's whole overrides entry in the parsed copy, so only this test's objects
    // get the changed setting and the scene file stays as it is.
    for (auto& node : objects)
        if (node.value("name", "") == "ConsentPopup") node["overrides"] = {{"PopupGDPR", {{"holdStartUp", false}}}};
    engine->assets().BuildObjects(objects, "Boot (no hold)");
    Frames(1);
    consent = engine->world().FindObjectOfType<PopupGDPR>(true);
    ASSERT_NE(consent, nullptr);
    // The raw pointer cannot tell whether its object is gone. The Ref can, so it is checked after
    // the scene change before consent is used again.
    oc::Ref<PopupGDPR> kept(consent);
    Seconds(2);
    EXPECT_EQ(engine->scenes().activeSceneName(), "MainMenu");
    ASSERT_TRUE(kept) << "the question survives the scene load";
    EXPECT_TRUE(consent->IsShow());
    ASSERT_TRUE(consent->btnAgree->Click());
    EXPECT_FALSE(consent->IsShow());
    EXPECT_EQ(engine->prefs().GetInt("agreeGDPR"), 1);
}

TEST_F(ConsentTest, TheBootSceneBuildsWithoutContentErrors) {
    Start();
    // Drops errors gathered during Start, so that those listed below come from building the boot
    // scene.
    engine->assets().ClearErrors();
    Boot();
    // ADD_FAILURE does not stop the test, so one run reports every content error.
    for (const auto& e : engine->assets().errors()) ADD_FAILURE() << e;
}

}  // namespace
}  // namespace adstest
