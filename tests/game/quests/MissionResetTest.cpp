// The mission reset offer of a stage: declining reopens the offers it had, a paid video
// brings fresh ones, both premium and free to accept; the offer screen's button opens it.

#include "QuestFixture.h"
#include "engine/ui/Button.h"
#include "game/quests/MissionResetButton.h"
#include "game/quests/MissionResetUI.h"
#include "game/services/AdsUIControl.h"
#include "platform/services/LocalAdNetwork.h"

namespace questtest {
namespace {

// Follows the trade of a rewarded video for new quest offers on a full stage with its ad service.
// StartCity builds five lines of three types and finds the window. From there a test reaches the
// window through the offer screen or shows it directly, then declines or accepts the video, and
// reads the result from the two cards, the pause and the count of shown ads. A paid video sets the
// HUD's rewardBoost, which makes both offers premium and free and lasts until one is accepted.
class MissionResetTest : public QuestFixture {
protected:
    void StartCity(const std::function<void(oc::ServiceSettings&)>& adjust = {}) {
        StartQuests({{"RaceA", QuestType::Race}, {"RaceB", QuestType::Race}, {"HeistA", QuestType::Heist},
                     {"HeistB", QuestType::Heist}, {"FightA", QuestType::Fight}},
                    adjust);
        // Looked up after StartQuests, because the ads panel that holds the window comes with the
        // ad service started there.
        window = MissionResetUI::OfStage();
        ASSERT_NE(window, nullptr) << "the ads panel holds the window";
    }
    QuestSlotUI* FreeCard() { return hud->selectionUI->freeQuest.get(); }
    QuestSlotUI* PremiumCard() { return hud->selectionUI->premiumQuest.get(); }
    bool Shown(const oc::Component* c) { return c && c->object().activeInHierarchy(); }
    // A pause shows as a time scale close to 0, so the check uses a small limit rather than an
    // exact zero.
    bool Paused() { return engine->time().timeScale() < 0.01; }
    // The offer screen's button that asks for new missions.
    MissionResetButton* ResetButton() { return hud->selectionUI->GetComponentInChildren<MissionResetButton>(true); }
    MissionResetUI* window = nullptr;
};

TEST_F(MissionResetTest, TheWindowStartsHiddenAndDecliningReopensTheSameOffers) {
    StartCity();
    EXPECT_FALSE(Shown(window));
    ASSERT_TRUE(hud->QuestButton->Click());
    QuestLine* first = FreeCard()->questLine.get();
    QuestLine* second = PremiumCard()->questLine.get();
    // A line could stay on its card and still get a new reward, so the amount is kept as well as
    // the pointers.
    const int reward = first->moneyReward;

    MissionResetButton* reset = ResetButton();
    ASSERT_NE(reset, nullptr);
    ASSERT_TRUE(reset->GetComponent<oc::Button>()->Click());
    EXPECT_FALSE(SelectionShowing()) << "the offer screen makes way";
    EXPECT_TRUE(Shown(window));
    EXPECT_TRUE(Paused());

    ASSERT_TRUE(window->declineBtn->Click());
    EXPECT_FALSE(Shown(window));
    EXPECT_TRUE(SelectionShowing());
    EXPECT_TRUE(Paused()) << "the offer screen pauses again";
    EXPECT_EQ(FreeCard()->questLine.get(), first);
    EXPECT_EQ(PremiumCard()->questLine.get(), second);
    EXPECT_EQ(first->moneyReward, reward) << "nothing drawn anew";
    EXPECT_TRUE(Shown(PremiumCard()->acceptPremiumBtn.get()));
    EXPECT_EQ(Shows(oc::AdFormat::Rewarded, "*"), 0);
}

TEST_F(MissionResetTest, APaidVideoBringsTwoFreshPremiumOffersFreeToAcceptAndASkippedOneNothing) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "skipped");
        // Each round builds a new stage and replaces hud and window, so nothing from the watched
        // round may be used in the skipped one.
        StartCity([watched](oc::ServiceSettings& s) { s.ads.watchToEnd = watched; });
        window->Show();
        ASSERT_TRUE(window->acceptBtn->Click());
        EXPECT_FALSE(Shown(window));
        EXPECT_FALSE(Paused()) << "play resumes under the video";
        EXPECT_EQ(Shows(oc::AdFormat::Rewarded, MissionResetUI::kPlacement), 1);
        Seconds(3);  // the video plays to its end or is skipped
        EXPECT_EQ(hud->rewardBoost, watched);
        EXPECT_EQ(SelectionShowing(), watched);
        // A skipped video leaves no offer screen, so there are no cards to look at.
        if (!watched) continue;
        EXPECT_TRUE(Paused());
        for (QuestSlotUI* card : {FreeCard(), PremiumCard()}) {
            EXPECT_TRUE(Shown(card->premiumIndicator.get()));
            EXPECT_TRUE(Shown(card->acceptBtn.get())) << "accepted without another video";
            EXPECT_FALSE(Shown(card->acceptPremiumBtn.get()));
        }
        EXPECT_NE(FreeCard()->questLine.get(), PremiumCard()->questLine.get());
        ASSERT_TRUE(FreeCard()->acceptBtn->Click());
        EXPECT_FALSE(hud->rewardBoost);
        // Still the one video from the reset window: accepting the offer added none.
        EXPECT_EQ(Shows(oc::AdFormat::Rewarded, "*"), 1);
    }
}

TEST_F(MissionResetTest, ANothingRewardDoesNothing) {
    StartCity();
    // Hands the window an empty reward directly, without an ad, to show that a call alone doesn't
    // grant the boost.
    window->SendReward(0);
    EXPECT_FALSE(hud->rewardBoost);
    EXPECT_FALSE(SelectionShowing());
}

}  // namespace
}  // namespace questtest
