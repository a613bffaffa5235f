// The quest HUD: the quest button and its cool-down, the two offer cards with the premium one
// behind a rewarded video, the reward boost, the reminder and the automatic offers.

#include "QuestFixture.h"
#include "engine/ui/Button.h"
#include "platform/services/LocalAdNetwork.h"

namespace questtest {
namespace {

// Each test builds its own world with StartCity or StartQuests and then works through clicks and
// simulated seconds. The card helpers go through hud on each call instead of keeping a pointer,
// because some tests start the world again inside a loop.
class QuestHudTest : public QuestFixture {
protected:
    // Two lines of each kind give the two cards enough to differ in kind. The adjust hook is
    // handed on to StartQuests, and the premium card test uses it to choose whether the video is
    // watched to its end.
    void StartCity(const std::function<void(oc::ServiceSettings&)>& adjust = {}) {
        StartQuests({{"RaceA", QuestType::Race}, {"RaceB", QuestType::Race}, {"HeistA", QuestType::Heist},
                     {"HeistB", QuestType::Heist}},
                    adjust);
    }
    QuestSlotUI* FreeCard() { return hud->selectionUI->freeQuest.get(); }
    QuestSlotUI* PremiumCard() { return hud->selectionUI->premiumQuest.get(); }
    // A failed ASSERT here leaves only this helper, not the calling test, so callers that depend
    // on the screen being open check that themselves.
    void PressQuestButton() { ASSERT_TRUE(hud->QuestButton->Click()); }
    void Back() { ASSERT_TRUE(hud->backBtn->Click()); }
    // Null counts as not shown, so a negative check holds for a missing object as well as for a
    // hidden one.
    bool Shown(const oc::Component* c) { return c && c->object().activeInHierarchy(); }
    bool Shown(const oc::Object* o) { return o && o->activeInHierarchy(); }
    // A current line that is not activated does not count as running, so nullptr covers both no
    // line and a line that has not started.
    QuestLine* Running() {
        QuestLine* l = manager->current.get();
        return l && l->isActivated ? l : nullptr;
    }
};

TEST_F(QuestHudTest, TheFirstPressDrawsFreshOffersAndLaterOnesOnlyAfterTheCoolDown) {
    StartCity();
    PressQuestButton();
    ASSERT_TRUE(SelectionShowing());
    EXPECT_EQ(Count("open_quest"), 1);
    // The check allows a tiny non-zero scale, so a pause need not set the scale to exactly 0.
    EXPECT_LT(engine->time().timeScale(), 0.01) << "the offer screen pauses play";
    QuestLine* first = FreeCard()->questLine.get();
    QuestLine* second = PremiumCard()->questLine.get();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->type, second->type) << "two cards, two lines";
    EXPECT_EQ(FreeCard()->money->text(), "+ " + std::to_string(first->moneyReward));
    EXPECT_TRUE(Shown(FreeCard()->acceptBtn.get()));
    EXPECT_FALSE(Shown(FreeCard()->premiumIndicator.get()));
    EXPECT_TRUE(Shown(PremiumCard()->acceptPremiumBtn.get()));
    EXPECT_FALSE(Shown(PremiumCard()->acceptBtn.get()));
    EXPECT_TRUE(Shown(PremiumCard()->premiumIndicator.get()));
    // Kept by value, because a line's reward can be rolled again on the same object, and comparing
    // pointers alone would miss that.
    const int firstReward = first->moneyReward;

    // Opening and closing during the cool-down shows the same cards and does not hurry it.
    for (int i = 0; i < 8; ++i) {
        Back();
        EXPECT_FALSE(SelectionShowing());
        EXPECT_DOUBLE_EQ(engine->time().timeScale(), 1.0);
        Seconds(1);
        PressQuestButton();
        EXPECT_EQ(FreeCard()->questLine.get(), first);
        EXPECT_EQ(first->moneyReward, firstReward);
    }
    // Eight rounds of one second bring 20 down to about 12, and the limit of 11 leaves one second
    // of slack. If each opening took off a further second, the value would be near 4 and fail.
    EXPECT_GE(hud->currentQuestCD, 20 - 9) << "about one second off per real second";
    Back();
    // Longer than a whole cool-down, so it runs out whatever the loop left. The exact 0 below also
    // shows that it stops there and does not go negative.
    Seconds(21);
    EXPECT_EQ(hud->currentQuestCD, 0);
    EXPECT_TRUE(Shown(hud->questNotification.get())) << "fresh offers are ready";
    // Read just before the press, so the check on the next draw does not depend on how many events
    // the earlier openings logged.
    const int draws = Count("open_quest");
    PressQuestButton();
    EXPECT_EQ(Count("open_quest"), draws + 1);
    EXPECT_EQ(hud->currentQuestCD, hud->questCD) << "a fresh draw starts the cool-down again";
}

TEST_F(QuestHudTest, AcceptingTheOrdinaryCardStartsItsLineAndResumesPlay) {
    StartCity();
    PressQuestButton();
    QuestLine* offered = FreeCard()->questLine.get();
    ASSERT_TRUE(FreeCard()->acceptBtn->Click());
    EXPECT_FALSE(SelectionShowing());
    EXPECT_DOUBLE_EQ(engine->time().timeScale(), 1.0);
    EXPECT_EQ(Running(), offered);
    EXPECT_TRUE(hud->IsQuestInfoShowing());
}

TEST_F(QuestHudTest, ThePremiumCardStartsItsLineOnlyWhenTheVideoPaid) {
    // The world is rebuilt for each outcome, so the watched pass starts with no kept offer and no
    // earlier video in the counts.
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "skipped");
        StartCity([watched](oc::ServiceSettings& s) { s.ads.watchToEnd = watched; });
        PressQuestButton();
        QuestLine* premium = PremiumCard()->questLine.get();
        // The picture does what the shown accept button does: here, the video.
        ASSERT_TRUE(PremiumCard()->displayBtn->Click());
        EXPECT_FALSE(SelectionShowing());
        EXPECT_EQ(Shows(oc::AdFormat::Rewarded, "video_premium_mission"), 1);
        EXPECT_EQ(Running(), nullptr) << "nothing before the video ends";
        Seconds(3);
        // The running line must be the very object the card offered before the video, not a newly
        // drawn one.
        EXPECT_EQ(Running(), watched ? premium : nullptr);
        if (!watched) {
            // The offer is kept for the next opening within the cool-down.
            PressQuestButton();
            EXPECT_EQ(PremiumCard()->questLine.get(), premium);
        }
    }
}

TEST_F(QuestHudTest, TheAcceptedCardPaysTheRewardItShowsEvenWhenBothCardsOfferTheSameLine) {
    // A map with one line of a kind offers it on both cards; drawing the premium offer rolls
    // the line's reward again after the ordinary card showed it. Whichever card is taken,
    // the line pays what that card said.
    for (const bool premium : {false, true}) {
        SCOPED_TRACE(premium ? "premium card" : "ordinary card");
        StartQuests({{"OnlyRace", QuestType::Race}});
        bool sawDifferentRewards = false;
        for (int attempt = 0; attempt < 20 && !sawDifferentRewards; ++attempt) {
            // Zeroing the cool-down forces a fresh draw on each press. Two random rewards can be
            // equal, hence up to 20 attempts.
            hud->currentQuestCD = 0;
            PressQuestButton();
            ASSERT_EQ(FreeCard()->questLine.get(), PremiumCard()->questLine.get());
            // Both cards point at one line, which holds a single moneyReward, so only the label
            // texts still show that the two draws differed.
            sawDifferentRewards = FreeCard()->money->text() != PremiumCard()->money->text();
            // The screen is closed only when another attempt follows. After differing rewards it
            // stays open, because the card is clicked below.
            if (!sawDifferentRewards) Back();
        }
        ASSERT_TRUE(sawDifferentRewards) << "the two draws never differed";
        QuestSlotUI* card = premium ? PremiumCard() : FreeCard();
        const std::string shown = card->money->text();
        ASSERT_TRUE(card->displayBtn->Click());
        Seconds(3);  // the premium card's video
        ASSERT_NE(Running(), nullptr);
        EXPECT_EQ("+ " + std::to_string(Running()->moneyReward), shown);
    }
}

TEST_F(QuestHudTest, ARewardBoostMakesBothCardsPremiumAndFreeAndIsUsedUp) {
    StartCity();
    // The flag is set before the press because the offers drawn by that press are what it changes.
    hud->rewardBoost = true;
    PressQuestButton();
    for (QuestSlotUI* card : {FreeCard(), PremiumCard()}) {
        EXPECT_TRUE(Shown(card->premiumIndicator.get()));
        EXPECT_TRUE(Shown(card->acceptBtn.get())) << "accepted without a video";
        EXPECT_FALSE(Shown(card->acceptPremiumBtn.get()));
        EXPECT_GE(card->questLine->gemReward, 15);
    }
    EXPECT_NE(FreeCard()->questLine.get(), PremiumCard()->questLine.get());
    ASSERT_TRUE(PremiumCard()->acceptBtn->Click());
    EXPECT_FALSE(hud->rewardBoost);
    EXPECT_EQ(Shows(oc::AdFormat::Rewarded, "*"), 0);
    EXPECT_NE(Running(), nullptr);
    hud->rewardBoost = true;
    PressQuestButton();
    Back();
    EXPECT_FALSE(hud->rewardBoost) << "backing out uses it up too";
}

TEST_F(QuestHudTest, TheReminderLeadsToAnOfferScreenAndTheNextOneStartsALineDirectly) {
    StartCity();
    // The end of the cool-down (20 real seconds) highlights the button and gives the reminder
    // another 60 game seconds.
    Seconds(21);
    EXPECT_TRUE(Shown(hud->questNotification.get())) << "the badge comes with the end of the cool-down";
    EXPECT_EQ(hud->QuestBtnDisplay->sprite, hud->questBtnEmphasis);
    EXPECT_FALSE(Shown(hud->reminder.get()));
    // 21 + 58 = 79 s is just short of the reminder at 20 + 60 = 80 s, and two more seconds pass
    // it. The offer screen is due 5.5 s later, at about 85.5 s, so it is still closed at 85 s and
    // open at 86.5 s.
    Seconds(58);
    EXPECT_FALSE(Shown(hud->reminder.get()));
    Seconds(2);
    EXPECT_TRUE(Shown(hud->reminder.get()));
    Seconds(4);
    EXPECT_FALSE(SelectionShowing());
    Seconds(1.5);
    ASSERT_TRUE(SelectionShowing()) << "5.5 s after the reminder";
    EXPECT_FALSE(Shown(hud->reminder.get()));
    Back();
    // The next round (the new cool-down, then 60 s more) starts a free line without asking.
    Seconds(75);
    EXPECT_EQ(Running(), nullptr);
    Seconds(15);
    EXPECT_FALSE(SelectionShowing());
    ASSERT_NE(Running(), nullptr);
    EXPECT_FALSE(Shown(hud->reminder.get()));
    EXPECT_NE(hud->QuestBtnDisplay->sprite, hud->questBtnEmphasis);
}

TEST_F(QuestHudTest, WhileALineRunsNoHighlightReminderOrAutomaticOfferComes) {
    StartCity();
    // Started through the manager, so no offer screen opens and open_quest can stay at 0.
    manager->StartQuestLine(manager->GetFreeQuest(true));
    // Without a running line, the highlight, the reminder and the automatic offer would all have
    // come by about 85.5 s.
    Seconds(100);
    EXPECT_FALSE(Shown(hud->reminder.get()));
    EXPECT_FALSE(SelectionShowing());
    EXPECT_NE(hud->QuestBtnDisplay->sprite, hud->questBtnEmphasis);
    EXPECT_EQ(Count("open_quest"), 0);
}

TEST_F(QuestHudTest, HidingTheInGameHudStartsTheCoolDownAndReminderAfresh) {
    StartCity();
    // Five seconds past the 20 s cool-down, so the reminder count has moved too and both resets
    // can be seen.
    Seconds(25);
    EXPECT_EQ(hud->currentQuestCD, 0);
    hudRoot->ShowIngameUI(false);
    // No frame is stepped after this, so both counters can be compared with their exact starting
    // values.
    hudRoot->ShowIngameUI(true);
    EXPECT_EQ(hud->currentQuestCD, hud->questCD);
    EXPECT_EQ(hud->questRemindCD, QuestUIControl::kFirstRemindSeconds);
    EXPECT_FALSE(hud->hasShown);
    // 150 s is 2 min 30 s. 59.9 is cut down to 59, since rounding would give 01:00. 3661 s is 1 h
    // 1 min 1 s, of which only the last two parts appear.
    EXPECT_EQ(QuestUIControl::FormatTime(150), "02:30");
    EXPECT_EQ(QuestUIControl::FormatTime(59.9f), "00:59");
    EXPECT_EQ(QuestUIControl::FormatTime(3600 + 61), "01:01") << "hours are not shown";
}

}  // namespace
}  // namespace questtest
