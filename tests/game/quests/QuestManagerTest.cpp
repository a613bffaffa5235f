// The quest manager and its lines: offers and their rewards, the run of a line with its
// countdown and counters, how a line ends, and what the end reports.

#include <set>

#include "QuestFixture.h"
#include "engine/ui/Label.h"
#include "engine/audio/AudioSource.h"
#include "platform/services/LocalAdNetwork.h"

namespace questtest {
namespace {

class QuestManagerTest : public QuestFixture {};

TEST_F(QuestManagerTest, OffersPayTenthsOfTheBaseMoneyAndPremiumOffersChangeCategory) {
    StartQuests({{"RaceA", QuestType::Race}, {"RaceB", QuestType::Race}, {"Heist", QuestType::Heist},
                 {"Fight", QuestType::Fight, 3, 150, 7, 2}});
    // Comparing whole sets checks both sides of a range: a value outside it adds a member, and a
    // value the draw cannot reach leaves one out. The 300 rounds give each value many chances to
    // come up.
    std::set<int> freeMoney, premiumMoney, premiumGems, sevens;
    for (int i = 0; i < 300; ++i) {
        QuestLine* free = manager->GetFreeQuest(true, QuestType::Race);
        ASSERT_NE(free, nullptr);
        EXPECT_EQ(free->type, QuestType::Race);
        EXPECT_EQ(free->gemReward, 5);
        freeMoney.insert(free->moneyReward);
        QuestLine* premium = manager->GetPremiumQuest(false);
        ASSERT_NE(premium, nullptr);
        EXPECT_NE(premium->type, QuestType::Race) << "never the category of the offer beside it";
        // The Fight row has a base of 7, so its far smaller payout would put foreign values into
        // this set. Gems are collected from whichever line comes, and the same range must hold for
        // it.
        if (premium->baseMoneyReward == 1000) premiumMoney.insert(premium->moneyReward);
        premiumGems.insert(premium->gemReward);
        sevens.insert(manager->GetFreeQuest(false, QuestType::Fight)->moneyReward);
    }
    // A base of 1000 at 6 to 9 tenths: 1000 × 6 / 10 = 600, up to 900.
    EXPECT_EQ(freeMoney, (std::set<int>{600, 700, 800, 900}));
    std::set<int> premiumSteps;
    // Premium offers pay 25 to 34 tenths of the base, so 1000 gives ten steps from 2500 to 3400.
    for (int m = 2500; m <= 3400; m += 100) premiumSteps.insert(m);
    EXPECT_EQ(premiumMoney, premiumSteps);
    EXPECT_EQ(premiumGems, (std::set<int>{15, 16, 17, 18, 19}));
    // 7 × r / 10 truncated: r = 6 and 7 give 4, 8 gives 5, 9 gives 6.
    EXPECT_EQ(sevens, (std::set<int>{4, 5, 6}));
}

TEST_F(QuestManagerTest, DrawsThatCannotBeMetAnswerNullOrAnotherLineInsteadOfLooping) {
    StartQuests({{"RaceA", QuestType::Race}, {"RaceB", QuestType::Race}});
    EXPECT_EQ(manager->GetFreeQuest(true, QuestType::Boss), nullptr);
    // One category only: the premium card takes the other line, never the one beside it.
    for (int i = 0; i < 20; ++i) {
        QuestLine* free = manager->GetFreeQuest(true);
        QuestLine* premium = manager->GetPremiumQuest(false);
        ASSERT_NE(premium, nullptr);
        EXPECT_NE(premium, free);
    }
    EXPECT_EQ(manager->GetRandomMob(MobType::Thug), nullptr) << "no table entry, no template";
}

TEST_F(QuestManagerTest, EnemyTemplatesAreDrawnByWeightPerKind) {
    StartQuests({{"Fight", QuestType::Fight}});
    oc::World& w = engine->world();
    oc::Object* brawler = w.CreatePrototype("TestBrawler");
    oc::Object* gunman = w.CreatePrototype("TestGunman");
    auto& thugs = manager->mobDict["Thug"];
    thugs.items = {{brawler, 0.75f}, {gunman, 0.25f}};
    int brawlers = 0, gunmen = 0;
    for (int i = 0; i < 2000; ++i) {
        oc::Object* t = manager->GetRandomMob(MobType::Thug);
        // Each comparison adds 1 on a match. A null or foreign template would add to neither
        // count, which the sum of 2000 below would show.
        brawlers += t == brawler;
        gunmen += t == gunman;
    }
    EXPECT_EQ(brawlers + gunmen, 2000);
    // Over 2000 draws the share varies by about 0.01 (one standard deviation, the root of 0.75 ×
    // 0.25 / 2000), so 0.05 leaves room for chance and still tells 0.75 from an even split.
    EXPECT_NEAR(brawlers / 2000.0, 0.75, 0.05);
    EXPECT_EQ(manager->GetRandomMob(MobType::Police), nullptr) << "a kind without an entry";
}

TEST_F(QuestManagerTest, AFullLineRunsItsStepsCountsDownFromTheFirstAndPaysOnce) {
    StartQuests({{"Race", QuestType::Race, 3, 150, 1000, 5}});
    QuestLine* line = manager->GetFreeQuest(true, QuestType::Race);
    // The balances and the drawn reward are copied before the start, so the checks at the end
    // compare with figures the run cannot change.
    const int money = Profile().Money(), gems = Profile().Gem(), reward = line->moneyReward;
    const int saves = Profile().savesWritten;
    manager->StartQuestLine(line);
    EXPECT_TRUE(hud->IsQuestInfoShowing());
    EXPECT_EQ(TimerText(), "02:30") << "the full limit until the first step is done";
    Seconds(3);
    EXPECT_EQ(TimerText(), "02:30") << "reaching the start is not timed";
    EXPECT_EQ(hud->description->text(), "step 0");
    EXPECT_EQ(Count("mission_started"), 0);

    CurrentStep(line)->Complete();
    // Completing the first step starts the countdown and takes one second in the same call: 150
    // becomes 149, shown as 02:29 with no frame in between. Ten seconds later it stands at 139.
    EXPECT_EQ(TimerText(), "02:29");
    EXPECT_EQ(Count("mission_started"), 1);
    EXPECT_EQ(hud->description->text(), "step 1");
    Seconds(10);
    EXPECT_EQ(line->currentTime, 139);
    CurrentStep(line)->Complete();
    CurrentStep(line)->Complete();
    EXPECT_FALSE(line->isActivated);
    EXPECT_FALSE(line->object().activeSelf());
    // The line is already off here; its events, the saved counts and the result screen are checked
    // one frame later.
    Frames(1);
    EXPECT_EQ(Count("mission_complete"), 1);
    EXPECT_EQ(Count("mission_started"), 1);
    EXPECT_EQ(Pref("QUEST_COMPLETED"), 1);
    EXPECT_EQ(Pref("RACE_COMPLETED"), 1);
    EXPECT_FALSE(hud->IsQuestInfoShowing());
    EXPECT_TRUE(ResultShowing());

    Seconds(6);
    EXPECT_FALSE(ResultShowing()) << "the result screen closes by itself";
    EXPECT_EQ(Profile().Money(), money + reward);
    EXPECT_EQ(Profile().Gem(), gems + 5);
    EXPECT_GT(Profile().savesWritten, saves);
    EXPECT_EQ(Shows(oc::AdFormat::Interstitial, "inter_end_mission"), 1);
    EXPECT_DOUBLE_EQ(engine->time().timeScale(), 1.0) << "play resumed";
    // The extra wait would bring out a second payment from anything still running after the result
    // screen has closed.
    Seconds(5);
    EXPECT_EQ(Profile().Money(), money + reward) << "paid once";
}

TEST_F(QuestManagerTest, AFailedStepOrAnExpiredCountdownFailsTheLineWithAnEmptyResult) {
    struct Case {
        const char* what;
        bool byCountdown;
    };
    // Each case calls StartQuests again. The exact counts of 1 below hold in the second round too,
    // so nothing logged or shown in the first may carry over.
    for (const Case c : {Case{"a failed step", false}, Case{"the countdown", true}}) {
        SCOPED_TRACE(c.what);
        StartQuests({{"Race", QuestType::Race, 3, 5}});
        QuestLine* line = manager->GetFreeQuest(true);
        const int money = Profile().Money(), gems = Profile().Gem();
        manager->StartQuestLine(line);
        CurrentStep(line)->Complete();
        if (c.byCountdown) {
            // The limit is 5 and completing the first step takes it to 4. The ticks at 1, 2, 3 and
            // 4 seconds bring it to 0, where the line still runs; the tick at 5 seconds, inside
            // the next wait, fails it.
            Seconds(4.5);
            EXPECT_TRUE(line->isActivated) << "still running at 00:00";
            EXPECT_EQ(TimerText(), "00:00");
            Seconds(1);
        } else {
            CurrentStep(line)->Fail();
        }
        EXPECT_FALSE(line->isActivated);
        Frames(1);
        EXPECT_EQ(Count("mission_failed"), 1);
        EXPECT_EQ(Count("mission_complete"), 0);
        EXPECT_EQ(Pref("QUEST_COMPLETED"), 0);
        ASSERT_TRUE(ResultShowing());
        QuestResultUI* result = hud->resultUI.get();
        EXPECT_EQ(result->resultDisplay->sprite, result->failDisplay);
        Seconds(1);
        EXPECT_FALSE(result->rewardAnim->object().activeSelf()) << "no reward on a failure";
        Seconds(5);
        EXPECT_FALSE(ResultShowing());
        EXPECT_EQ(Profile().Money(), money);
        EXPECT_EQ(Profile().Gem(), gems);
        EXPECT_EQ(Shows(oc::AdFormat::Interstitial, "inter_end_mission"), 1);
    }
}

TEST_F(QuestManagerTest, AOneStepBossLineCompletesAtOnceAndCountsOnlyAsAQuest) {
    StartQuests({{"Boss", QuestType::Boss, 1}});
    QuestLine* line = manager->GetFreeQuest(true);
    manager->StartQuestLine(line);
    // The only step is both first and last, so this one call has to report the start as well as
    // the completion.
    CurrentStep(line)->Complete();
    EXPECT_FALSE(line->isActivated);
    Frames(1);
    EXPECT_EQ(Count("mission_started"), 1);
    EXPECT_EQ(Count("mission_complete"), 1);
    EXPECT_EQ(Pref("QUEST_COMPLETED"), 1);
    for (const char* key : {"RACE_COMPLETED", "FIGHT_COMPLETED", "HEIST_COMPLETED"}) EXPECT_EQ(Pref(key), 0) << key;
    EXPECT_EQ(line->routineCount(), 0u) << "the countdown stopped with the line";
}

TEST_F(QuestManagerTest, StartingAnotherLineStopsTheRunningOneSilently) {
    StartQuests({{"Race", QuestType::Race}, {"Heist", QuestType::Heist}});
    QuestLine* race = manager->GetFreeQuest(true, QuestType::Race);
    // The free offer is a Race, and a premium offer avoids the category beside it, so only the
    // Heist line is left to draw.
    QuestLine* heist = manager->GetPremiumQuest(false);
    manager->StartQuestLine(race);
    QuestPointBase* raceStep = CurrentStep(race);
    raceStep->Complete();
    manager->StartQuestLine(heist);
    EXPECT_FALSE(race->isActivated);
    EXPECT_FALSE(CurrentStep(race)->isActivated);
    EXPECT_TRUE(heist->isActivated);
    EXPECT_TRUE(hud->IsQuestInfoShowing());
    // An ending is reported a frame after the line goes off, so time must pass before the absence
    // of a report means anything.
    Seconds(2);
    EXPECT_EQ(Count("mission_failed"), 0);
    EXPECT_FALSE(ResultShowing());
    // The stopped line can be offered and run again from its first step.
    manager->StartQuestLine(race);
    // The race was stopped on its second step; a new start must set the index back to 0.
    EXPECT_EQ(race->questIndex, 0);
    EXPECT_FALSE(heist->isActivated);
    // A revive at the spawn point ends it the same way, through the stage's hook.
    ASSERT_TRUE(stage->stopQuestLine);
    stage->stopQuestLine();
    EXPECT_FALSE(race->isActivated);
    EXPECT_FALSE(hud->IsQuestInfoShowing());
    Seconds(1);
    EXPECT_EQ(Count("mission_failed"), 0);
}

TEST_F(QuestManagerTest, TheResultScreenFollowsTheSoundSetting) {
    StartQuests({{"Race", QuestType::Race}});
    oc::AudioSource* audio = hud->resultUI->audioSource.get();
    ASSERT_NE(audio, nullptr);
    Profile().UpdatePrefValue("SFX", 0);
    EXPECT_TRUE(audio->mute);
    Profile().UpdatePrefValue("music", 1);
    EXPECT_TRUE(audio->mute) << "other settings change nothing";
    Profile().UpdatePrefValue("SFX", 1);
    EXPECT_FALSE(audio->mute);
}

TEST_F(QuestManagerTest, ThirtySecondsLeftOffersMoreTimeAndResettingLetsItComeAgain) {
    StartQuests({{"Race", QuestType::Race, 2, 35}});
    int offers = 0;
    manager->showAddTimeOffer = [&] { ++offers; };
    QuestLine* line = manager->GetFreeQuest(true);
    manager->StartQuestLine(line);
    CurrentStep(line)->Complete();
    // The limit of 35 drops to 34 with the first step. After 3.5 seconds three ticks have left 31,
    // so there is no offer yet; the tick at 4 seconds reaches 30 and raises it.
    Seconds(3.5);
    EXPECT_EQ(offers, 0);
    Seconds(1.2);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(line->currentTime, 30);
    manager->ResetTime();
    EXPECT_EQ(line->currentTime, 35);
    // Resetting does not shift the ticks. It happens 4.7 seconds after the first step, so the next
    // 5 seconds hold the ticks at 5 to 9: 35 falls to 30 and the offer comes a second time. Adding
    // 10 then gives 40.
    Seconds(5);
    EXPECT_EQ(offers, 2);
    manager->AddTime(10);
    EXPECT_EQ(line->currentTime, 40);
    EXPECT_TRUE(line->isActivated);
}

}  // namespace
}  // namespace questtest
