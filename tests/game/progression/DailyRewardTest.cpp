/*
 * Drives the daily reward calendar through a settable wall clock and the stored prefs, which hold
 * the day index and the date of the last claim. Each opening builds a calendar that reads them: a
 * past or missing date moves to the next day of the cycle, while today's date keeps the index and
 * shows it as claimed. A claim pays into the profile and updates the prefs, which the next opening
 * then sees. Most tests open the prefab by itself; the last uses the menu scene to cover its gift
 * button, reminder and pop-up closing.
 */
#include <climits>
#include <string>

#include "../services/AdsFixture.h"
#include "engine/core/Prefs.h"
#include "engine/io/AtomicFile.h"
#include "engine/scenes/SceneManager.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/MainMenu.h"
#include "game/progression/DailyReward.h"
#include "game/progression/DailyRewardItem.h"

namespace adstest {
namespace {

// Counting on from here, the claims of the cycle test fall on 24, 25, 26, 29, 30 and 31 December,
// and its last opening crosses into the new year.
constexpr oc::CivilDate kDay{2026, 12, 23};

class DailyRewardTest : public AdsFixture {
protected:
    DailyReward* calendar = nullptr;

    void SetUp() override {
        Start();
        engine->time().wallClock().SetToday(kDay);
    }
    // The menu opens on the given day (a fresh calendar reads the stored cycle).
    DailyReward& OpenMenuOn(oc::CivilDate day) {
        // The previous calendar is destroyed at once, so references returned by earlier calls must
        // not be used again. The clock is set before the new one is created, because the date
        // decides which day it offers.
        if (calendar) engine->world().DestroyImmediate(&calendar->object());
        engine->time().wallClock().SetToday(day);
        calendar = engine->assets().Instantiate("Prefab/UI/PfDailyReward")->GetComponent<DailyReward>();
        Frames(1);
        return *calendar;
    }
    ExtraDataManager& profile() { return *ExtraDataManager::Instance(); }
    // Looks at the calendar opened last, with days counted from 0. It needs an earlier OpenMenuOn,
    // since the pointer starts as null.
    bool Claimed(int day) { return calendar->dailyRewardSlots[day]->claimedIndicator->object().activeSelf(); }
    bool ButtonsEnabled() { return calendar->claimBtn->interactable && calendar->claimAdsBtn->interactable; }
};

TEST_F(DailyRewardTest, TheCycleMovesOnOnceADayWrapsAfterTheSeventhDayAndIgnoresMissedDays) {
    DailyReward& first = OpenMenuOn(kDay);
    EXPECT_EQ(first.rewardIndex, 0) << "first launch: no date, index -1, day 0 offered";
    EXPECT_TRUE(ButtonsEnabled());
    const int money = profile().Money();
    first.claimBtn->Click();
    EXPECT_EQ(profile().Money(), money + first.dailyRewardContents[0].moneyAmount);
    EXPECT_TRUE(Claimed(0));
    EXPECT_FALSE(ButtonsEnabled());

    DailyReward& again = OpenMenuOn(kDay);
    EXPECT_EQ(again.rewardIndex, 0);
    EXPECT_TRUE(Claimed(0)) << "reopened the same day, day 0 shows claimed";
    EXPECT_FALSE(ButtonsEnabled());

    // Claim days 1..6 on the following days, with a missed day in between.
    oc::CivilDate day = kDay;
    for (int expected = 1; expected < DailyReward::kDays; ++expected) {
        // Before day 4 the clock jumps three days instead of one, leaving two days unclaimed, and
        // the index must still go from 3 to 4.
        day = day.AddDays(expected == 4 ? 3 : 1);
        DailyReward& c = OpenMenuOn(day);
        ASSERT_EQ(c.rewardIndex, expected) << "a missed day does not reset the cycle";
        EXPECT_TRUE(ButtonsEnabled());
        EXPECT_TRUE(Claimed(expected - 1));
        EXPECT_FALSE(Claimed(expected));
        c.claimBtn->Click();
    }
    DailyReward& wrapped = OpenMenuOn(day.AddDays(1));
    EXPECT_EQ(wrapped.rewardIndex, 0);
    for (int j = 0; j < DailyReward::kDays; ++j) EXPECT_FALSE(Claimed(j)) << "day " << j;
    // The stored date is still that of the last claim: opening the calendar on the following day
    // moved the index shown but wrote no new date.
    EXPECT_EQ(engine->prefs().GetString(DailyReward::kDateKey), day.ShortDateText());
}

TEST_F(DailyRewardTest, TheVideoClaimPaysTheDayAtOnceAndOnceMoreWhenTheVideoPays) {
    StartAds();
    DailyReward& c = OpenMenuOn(kDay);
    // Makes the sums easy to follow: the click pays 100 and 2 at once, and the finished video pays
    // the same again, 200 and 4 in all.
    c.dailyRewardContents[0] = {100, 2};  // a day pays both when both are set
    const int money = profile().Money(), gems = profile().Gem();
    c.claimAdsBtn->Click();
    EXPECT_EQ(profile().Money(), money + 100);
    EXPECT_EQ(profile().Gem(), gems + 2);
    Seconds(3);  // the video plays and pays
    EXPECT_EQ(profile().Money(), money + 200);
    EXPECT_EQ(profile().Gem(), gems + 4);
    c.claimAdsBtn->Click();  // disabled: a stray press pays nothing more
    // Goes past the disabled buttons, so Claim itself has to refuse a second claim on the same
    // day.
    c.Claim(1);
    Seconds(3);
    EXPECT_EQ(profile().Money(), money + 200);
}

TEST_F(DailyRewardTest, CountsAtTheTopOfTheirRangeHoldThereAndTheClaimIsMarkedOnDiskBeforeItPays) {
    // A stored day index at either end of the int range is a day of the cycle.
    for (int stored : {INT_MAX, INT_MIN}) {
        engine->prefs().SetInt(DailyReward::kIndexKey, stored);
        DailyReward& c = OpenMenuOn(kDay);
        EXPECT_GE(c.rewardIndex, 0);
        EXPECT_LT(c.rewardIndex, DailyReward::kDays);
    }
    // Without a stored index the next opening offers day 0, the day whose contents are replaced
    // below.
    engine->prefs().DeleteKey(DailyReward::kIndexKey);
    DailyReward& c = OpenMenuOn(kDay);
    c.dailyRewardContents[0] = {100, 2};
    // Only 10 below the limit, so adding 100 would overflow; the balance must stop at INT_MAX
    // instead.
    profile().SetMoney(INT_MAX - 10);
    profile().SetGem(INT_MAX);
    const auto file = engine->prefs().file();
    ASSERT_FALSE(file.empty());
    c.claimBtn->Click();
    EXPECT_EQ(profile().Money(), INT_MAX);
    EXPECT_EQ(profile().Gem(), INT_MAX);
    // No frame has ended: the claimed day is on disk already, so a crash now cannot pay twice.
    EXPECT_NE(oc::ReadWholeFile(file).value_or("").find(kDay.ShortDateText()), std::string::npos);
}

TEST_F(DailyRewardTest, AnUnreadableDateCountsAsAPastDayAndTheCalendarOpensItselfAfterTheFirstLaunch) {
    // The same calendar day as kDay, but not in the stored format. Being unreadable it counts as
    // past, so index 2 moves on to 3 and can be claimed.
    engine->prefs().SetString(DailyReward::kDateKey, "23/12/2026");
    engine->prefs().SetInt(DailyReward::kIndexKey, 2);
    DailyReward& c = OpenMenuOn(kDay);
    EXPECT_EQ(c.rewardIndex, 3);
    EXPECT_TRUE(ButtonsEnabled());
    Frames(20);
    EXPECT_EQ(c.anim->object().transform().localScale().x, 0) << "the very first launch does not open it";

    // With this marker set the calendar opens by itself. The same 20 frames that left the scale at
    // 0 above are now enough to bring it beyond 0.9, so the earlier wait was long enough.
    engine->prefs().SetInt(DailyReward::kFirstTimeOpenKey, 1);
    DailyReward& later = OpenMenuOn(kDay);
    Frames(20);
    EXPECT_GT(later.anim->object().transform().localScale().x, 0.9f);
}

TEST_F(DailyRewardTest, TheMenusGiftButtonOpensTheCalendarAndItsReminderGoesWithTheClaim) {
    engine->scenes().LoadScene("MainMenu");
    Frames(5);
    MainMenu* menu = MainMenu::Instance();
    ASSERT_NE(menu, nullptr);
    // This calendar comes from the menu scene. The fixture's own pointer stays null here, so
    // Claimed and ButtonsEnabled cannot be used in this test.
    DailyReward* c = engine->world().FindObjectOfType<DailyReward>();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->openBtn, nullptr);
    ASSERT_NE(c->reminder, nullptr);
    EXPECT_TRUE(c->reminder->object().activeInHierarchy()) << "a day waits to be claimed";
    const float closed = c->anim->object().transform().localScale().x;
    EXPECT_LT(closed, 0.1f) << "the very first launch does not open it by itself";
    c->openBtn->Click();
    Seconds(1);
    EXPECT_GT(c->anim->object().transform().localScale().x, 0.9f);
    c->claimBtn->Click();
    // The tween needs time to shrink the window, so its scale is read a second after the click.
    Seconds(1);
    EXPECT_FALSE(c->reminder->object().activeInHierarchy());
    EXPECT_LT(c->anim->object().transform().localScale().x, 0.1f) << "claiming closes the calendar";
    // The calendar can still be opened after the day is claimed; this time the menu closes it
    // rather than a claim.
    c->openBtn->Click();
    Seconds(1);
    menu->ClosePopUp();
    Seconds(1);
    EXPECT_LT(c->anim->object().transform().localScale().x, 0.1f) << "the menu's pop-ups close together";
}

}  // namespace
}  // namespace adstest
