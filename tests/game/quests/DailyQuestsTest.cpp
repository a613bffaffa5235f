// The menu's daily quests: the day's draw from the catalogue, progress from the tracked
// counters, claiming once, the day rules and the panel in the menu scene.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/io/AtomicFile.h"
#include "engine/render/Sprite.h"
#include "engine/scenes/SceneManager.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/ClickSound.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/MainMenu.h"
#include "game/progression/DailyReward.h"
#include "game/quests/DailyQuestSlot.h"
#include "game/quests/DailyQuestUI.h"
#include "game/services/AdsFixture.h"

namespace questtest {
namespace {

// Sends a quest panel through menu visits and days by setting the engine's wall clock and the
// counters in the preferences, then reads the result from the rows, the profile, its save file and
// its balances. The fixture builds a new panel for every visit while profile and preferences stay,
// so a test can come back on the same day or move on to another. The draw belongs to Open, so a
// test opens the panel before it reads a new day's set. Counters written while the panel is open
// are followed by a call to ArrangeQuest, which brings the rows up to date.
constexpr oc::CivilDate kDay{2026, 12, 23};
// The first test gives these counters a value, so that the drawn ones, which go to zero, stand
// apart from the rest, which must keep theirs.
const char* const kStats[] = {"QUEST_COMPLETED", "FIGHT_COMPLETED",   "HEIST_COMPLETED",
                              "RACE_COMPLETED",  "VEHICLE_DESTROYED", "GEM_COLLECTED"};

// Panel and holder belong to the latest visit. EnterMenuOn destroys the previous holder with its
// children, so a panel or row reference taken before a call must not be used after it.
class DailyQuestsTest : public adstest::AdsFixture {
protected:
    // Must be set, by EnterMenuOn or by hand as in the scene test, before Badge, Row or PanelScale
    // is called, since they dereference it unchecked.
    DailyQuestUI* panel = nullptr;

    void SetUp() override {
        Start();
        // Fixes the date, so that results don't depend on the day the tests run.
        engine->time().wallClock().SetToday(kDay);
        // The daily reward was claimed today: the panel may open by itself.
        engine->prefs().SetString(DailyQuestUI::kRewardDateKey, kDay.ShortDateText());
    }
    // The menu is entered on the given day with a fresh panel; catalogue replaces the
    // designers' one before the panel is created.
    // The panel is built under a hidden holder and wired to a badge of the test's own before
    // it is created.
    DailyQuestUI& EnterMenuOn(oc::CivilDate day, const std::vector<DailyQuestInfo>* catalogue = nullptr) {
        // Removed at once rather than at the end of a frame, so that the old panel can't react to
        // the new day beside its successor.
        if (holder) engine->world().DestroyImmediate(holder);
        // The day has to be in place before the panel starts, because the panel compares it with
        // the stored date to decide on resetMission.
        engine->time().wallClock().SetToday(day);
        holder = engine->world().CreateObject("Menu");
        holder->SetActive(false);
        panel = engine->assets().Instantiate("Prefab/UI/PfDailyQuests", &holder->transform())->GetComponent<DailyQuestUI>();
        if (catalogue) panel->persistentQuestData = *catalogue;
        panel->reminder = engine->world().CreateObject("Badge", &holder->transform())->AddComponent<oc::Image>();
        // Activation lets the panel start with its catalogue and badge in place; the frame after
        // it means that callers can read resetMission and the badge straight away.
        holder->SetActive(true);
        Frames(1);
        return *panel;
    }
    bool Badge() { return panel->reminder->object().activeSelf(); }
    // Null until the first visit, hence the check before it is destroyed.
    oc::Object* holder = nullptr;
    ExtraDataManager& Profile() { return *ExtraDataManager::Instance(); }
    // This is the live list, not a copy. A test that compares before and after has to copy it
    // first, or it would compare the list with itself.
    std::vector<DailyQuestInfo>& Today() { return Profile().currentDailyQuests; }
    // A counter that was never stored reads 0, just like one that was reset.
    int Pref(const std::string& key) { return engine->prefs().GetInt(key, 0); }
    // Looks up by position on the panel, not by quest. Arranging or claiming can put another quest
    // in the same row, so the quest has to be checked again afterwards.
    DailyQuestSlot& Row(int i) { return *panel->slotList[i]; }
    // An unreadable file gives an empty text, so a search in it fails as an ordinary expectation.
    std::string SaveText() { return oc::ReadWholeFile(Profile().SaveFilePath()).value_or(""); }
    // The panel opens and closes by scaling. Tests wait a second and then take more than 0.9 as
    // open and less than 0.1 as closed, which leaves room for the tween's last steps.
    float PanelScale() { return panel->anim->object().transform().localScale().x; }
};

// Five quests, as many as the template's rows, so that every draw takes all of them.
std::vector<DailyQuestInfo> FiveQuests() {
    // The values are counter, text, required amount, money, gems and claimed. The race quest pays
    // both money and gems, which lets a test see gems paid that its row doesn't show.
    return {{"QUEST_COMPLETED", "Complete 3 missions", 3, 1500, 0, false},
            {"GEM_COLLECTED", "Collect 20 gems", 20, 0, 20, false},
            {"RACE_COMPLETED", "Win 2 races", 2, 2000, 5, false},
            {"VEHICLE_DESTROYED", "Wreck 4 vehicles", 4, 800, 0, false},
            {"FIGHT_COMPLETED", "Finish a fight", 1, 500, 0, false}};
}

// Every counter starts at 9, so a zero after Open can only come from the draw. The panel uses the
// catalogue of its prefab here, so the test works out from the drawn set which counters to expect
// at zero.
TEST_F(DailyQuestsTest, TheFirstOpeningOfADayDrawsWritesTheDateAndZeroesOnlyTheDrawnCounters) {
    for (const char* s : kStats) engine->prefs().SetInt(s, 9);
    DailyQuestUI& p = EnterMenuOn(kDay);
    EXPECT_TRUE(p.resetMission) << "first day ever";
    EXPECT_TRUE(Badge());
    EXPECT_TRUE(Today().empty()) << "nothing is drawn before the panel opens";
    p.Open();
    EXPECT_FALSE(p.resetMission);
    EXPECT_FALSE(Badge()) << "drawn, nothing to claim yet";
    EXPECT_EQ(engine->prefs().GetString(DailyQuestUI::kDateKey), "2026-12-23");
    ASSERT_EQ(Today().size(), p.slotList.size());
    std::set<std::string> drawn;
    // A set, because two drawn quests may track the same counter.
    for (const DailyQuestInfo& q : Today()) drawn.insert(q.trackingStat);
    for (const char* s : kStats) EXPECT_EQ(Pref(s), drawn.count(s) ? 0 : 9) << s;
    EXPECT_NE(SaveText().find(Today()[0].description), std::string::npos) << "the day's set is saved";

    // The same day, now and after re-entering the menu, draws nothing new and zeroes nothing.
    const std::vector<DailyQuestInfo> set = Today();
    // Drawn counters go from 0 to 2 and the others from 9 to 11, so a second zeroing on the same
    // day would show in the last check.
    for (const char* s : kStats) engine->prefs().SetInt(s, Pref(s) + 2);
    p.Open();
    EXPECT_EQ(Today(), set);
    // This destroys the panel that p refers to; from here on the test goes through the panel
    // member.
    EXPECT_FALSE(EnterMenuOn(kDay).resetMission);
    panel->Open();
    EXPECT_EQ(Today(), set);
    for (const char* s : kStats) EXPECT_EQ(Pref(s), drawn.count(s) ? 2 : 11) << s;
}

TEST_F(DailyQuestsTest, EachDayDrawsDifferentEntriesPerRowInCatalogueOrderAndInTimeEveryEntry) {
    std::vector<DailyQuestInfo> eight;
    // The checks compare descriptions as text. One digit keeps text order equal to catalogue
    // order; with more than ten entries "quest 10" would sort before "quest 2".
    for (int i = 0; i < 8; ++i) eight.push_back({"QUEST_COMPLETED", "quest " + std::to_string(i), 1, 100, 0, false});
    std::set<std::string> seen;
    oc::CivilDate day = kDay;
    // Five of eight are drawn a day. With even and independent draws an entry would be left out
    // with a chance of 3/8 each day, and 30 times running practically never.
    for (int d = 0; d < 30; ++d, day = day.AddDays(1)) {
        DailyQuestUI& p = EnterMenuOn(day, &eight);
        ASSERT_TRUE(p.resetMission) << "a new day";
        p.Open();
        ASSERT_EQ(Today().size(), 5u);
        // Strictly ascending neighbours prove two things at once: the order is kept and no entry
        // appears twice.
        for (size_t i = 1; i < Today().size(); ++i)
            ASSERT_LT(Today()[i - 1].description, Today()[i].description) << "distinct, in catalogue order";
        for (const DailyQuestInfo& q : Today()) seen.insert(q.description);
    }
    EXPECT_EQ(seen.size(), 8u) << "the draw reaches every entry";
}

TEST_F(DailyQuestsTest, ACompleteQuestShowsItsCappedProgressIsClaimedOnceAndMovesToTheEnd) {
    const auto five = FiveQuests();
    DailyQuestUI& p = EnterMenuOn(kDay, &five);
    p.Open();
    // Four against a required three, so the row has to cap the text at 3/3.
    engine->prefs().SetInt("QUEST_COMPLETED", 4);
    engine->prefs().SetInt("RACE_COMPLETED", 1);
    // The counters were written straight to the preferences, so the open panel has to be told to
    // sort and fill its rows again.
    p.ArrangeQuest();
    EXPECT_EQ(Row(0).quest.trackingStat, "QUEST_COMPLETED") << "claimable first";
    EXPECT_EQ(Row(0).progress->text(), "3/3");
    EXPECT_TRUE(Row(0).claimBtn->interactable);
    EXPECT_EQ(Row(0).buttonText->text(), "Claim");
    // Then the open ones in stored order.
    EXPECT_EQ(Row(1).quest.trackingStat, "GEM_COLLECTED");
    EXPECT_EQ(Row(2).quest.trackingStat, "RACE_COMPLETED");
    EXPECT_EQ(Row(2).progress->text(), "1/2");
    EXPECT_FALSE(Row(2).claimBtn->interactable);

    // This quest pays 0 gems, yet one event is expected: the claim announces the gem balance even
    // when it stays the same.
    int gemEvents = 0;
    Profile().GemChanged.Subscribe([&](int) { ++gemEvents; });
    const int money = Profile().Money(), gems = Profile().Gem();
    ASSERT_TRUE(Row(0).claimBtn->Click());
    EXPECT_EQ(Profile().Money(), money + 1500);
    EXPECT_EQ(gemEvents, 1);
    // The profile keeps its stored order while the rows are sorted for display. The claimed quest
    // is still entry 0 here, although it now stands in row 4.
    EXPECT_TRUE(Today()[0].claimed) << "the profile's record is claimed";
    EXPECT_NE(SaveText().find("\"claimed\": true"), std::string::npos) << "and saved";
    DailyQuestSlot& last = Row(4);
    EXPECT_EQ(last.quest.trackingStat, "QUEST_COMPLETED");
    EXPECT_EQ(last.buttonText->text(), "Claimed");
    EXPECT_FALSE(last.claimBtn->interactable);
    EXPECT_EQ(Row(0).quest.trackingStat, "GEM_COLLECTED");

    // A stray press or call, and re-entering the menu, pays nothing more.
    EXPECT_FALSE(last.claimBtn->Click());
    // Calling Claim directly goes round the disabled button, so the refusal has to come from Claim
    // itself.
    EXPECT_FALSE(last.Claim());
    EnterMenuOn(kDay, &five).Open();
    EXPECT_EQ(Row(4).buttonText->text(), "Claimed");
    EXPECT_FALSE(Row(4).Claim());
    EXPECT_EQ(Profile().Money(), money + 1500);
    EXPECT_EQ(Profile().Gem(), gems);

    // Claiming pays the gems too, though the row shows only the money.
    engine->prefs().SetInt("RACE_COMPLETED", 2);
    panel->ArrangeQuest();
    ASSERT_EQ(Row(0).quest.trackingStat, "RACE_COMPLETED");
    EXPECT_EQ(Row(0).rewardAmount->text(), "2K");
    ASSERT_TRUE(Row(0).claimBtn->Click());
    // 1500 from the first claim and 2000 from this one.
    EXPECT_EQ(Profile().Money(), money + 3500);
    EXPECT_EQ(Profile().Gem(), gems + 5);
}

TEST_F(DailyQuestsTest, TheRowShowsMoneyInThousandsOrElseTheGems) {
    const struct {
        int money;
        const char* text;
    } money[] = {{1500, "1.5K"}, {2000, "2K"}, {1250, "1.3K"}, {999, "1K"}, {50, "0.1K"}, {120000, "120K"}};
    // Thousands are rounded to one decimal and a zero decimal is dropped: 1250 is 1.25 and gives
    // 1.3K, 999 is 0.999 and gives 1K, 50 is 0.05 and gives 0.1K.
    for (const auto& c : money) EXPECT_EQ(DailyQuestSlot::FormatMoney(c.money), c.text) << c.money;

    DailyQuestUI& p = EnterMenuOn(kDay);
    DailyQuestSlot& row = *p.slotList[0];
    // Without these two checks a missing icon would go unnoticed, since two null sprites compare
    // equal.
    ASSERT_NE(row.moneyIcon, nullptr);
    ASSERT_NE(row.gemIcon, nullptr);
    row.SetUp({"GEM_COLLECTED", "Collect gems", 5, 0, 20, false});
    EXPECT_EQ(row.rewardIcon->sprite, row.gemIcon);
    EXPECT_EQ(row.rewardAmount->text(), "20");
    EXPECT_EQ(row.description->text(), "Collect gems");
    // With both rewards set, money wins and the 20 gems don't appear.
    row.SetUp({"GEM_COLLECTED", "Collect gems", 5, 1500, 20, false});
    EXPECT_EQ(row.rewardIcon->sprite, row.moneyIcon);
    EXPECT_EQ(row.rewardAmount->text(), "1.5K");
}

TEST_F(DailyQuestsTest, ANewDayIsAWholeLocalDayLaterAndAnUnreadableDateIsAPastDay) {
    // The whole date counts, so 23 December of last year is a new day, while a stored date ahead
    // of today is not. 30 February has the right form but is no real date, and is treated like
    // unreadable text.
    const struct {
        const char* stored;  // nullptr: no date stored
        bool newDay;
    } cases[] = {{nullptr, true},       {"2026-12-23", false}, {"2026-12-22", true}, {"2025-12-23", true},
                 {"2026-12-24", false}, {"23/12/2026", true},  {"", true},           {"2026-02-30", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        if (c.stored) engine->prefs().SetString(DailyQuestUI::kDateKey, c.stored);
        else engine->prefs().DeleteKey(DailyQuestUI::kDateKey);
        EXPECT_EQ(EnterMenuOn(kDay).resetMission, c.newDay);
    }
    // A new day keeps yesterday's set until the panel opens, then replaces it.
    const auto five = FiveQuests();
    // The loop leaves an unreadable date behind, so this visit is a new day and Open draws all
    // five quests.
    EnterMenuOn(kDay, &five).Open();
    engine->prefs().SetInt("QUEST_COMPLETED", 3);
    panel->ArrangeQuest();
    ASSERT_TRUE(Row(0).claimBtn->Click());
    DailyQuestUI& next = EnterMenuOn(kDay.AddDays(1), &five);
    EXPECT_TRUE(Today()[0].claimed) << "still yesterday's";
    // Zeroing belongs to the draw, so entering the menu on a new day leaves the counter at 3.
    EXPECT_EQ(Pref("QUEST_COMPLETED"), 3);
    next.Open();
    EXPECT_FALSE(Today()[0].claimed) << "a fresh set";
    EXPECT_EQ(Pref("QUEST_COMPLETED"), 0);
    EXPECT_EQ(engine->prefs().GetString(DailyQuestUI::kDateKey), "2026-12-24");
}

TEST_F(DailyQuestsTest, ThePanelOpensByItselfOnlyOnADrawnDayWithSomethingToClaimAndNoRewardDueAndTheBadgeTellsWhatWaits) {
    const auto five = FiveQuests();
    // One real draw gives the profile its set and zeroes the five counters. The cases then change
    // just the mission counter and the stored dates.
    EnterMenuOn(kDay, &five).Open();
    const struct {
        const char* what;
        bool complete;
        const char* rewardDate;  // nullptr: never claimed
        bool drawnToday;
        bool opens;
        bool badge;
    } cases[] = {
        {"something to claim", true, "2026-12-23", true, true, true},
        {"nothing complete", false, "2026-12-23", true, false, false},
        {"the daily reward is due", true, "2026-12-22", true, false, true},
        {"the daily reward was never claimed", true, nullptr, true, false, true},
        {"a new day's quests to draw", false, "2026-12-23", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine->prefs().SetInt("QUEST_COMPLETED", c.complete ? 3 : 0);
        if (c.rewardDate) engine->prefs().SetString(DailyQuestUI::kRewardDateKey, c.rewardDate);
        else engine->prefs().DeleteKey(DailyQuestUI::kRewardDateKey);
        // Putting the date back by a day makes the panel see a new day, although the profile still
        // holds the set drawn above.
        engine->prefs().SetString(DailyQuestUI::kDateKey, c.drawnToday ? "2026-12-23" : "2026-12-22");
        EnterMenuOn(kDay, &five);
        // Long enough for an opening tween to finish, and for a panel that should stay closed to
        // show that it does.
        Seconds(1);
        if (c.opens) EXPECT_GT(PanelScale(), 0.9f);
        else EXPECT_LT(PanelScale(), 0.1f);
        EXPECT_EQ(Badge(), c.badge);
    }
}

TEST_F(DailyQuestsTest, AShortCatalogueFillsTheRowsItCanAndHidesTheRest) {
    const auto five = FiveQuests();
    const std::vector<DailyQuestInfo> three(five.begin(), five.begin() + 3);
    DailyQuestUI& p = EnterMenuOn(kDay, &three);
    // Cleared after the menu is entered, so that the count below covers Open alone.
    engine->log().Clear();
    p.Open();
    EXPECT_EQ(Today().size(), 3u);
    EXPECT_EQ(engine->log().Count("persistentQuestData"), 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Row(i).object().activeSelf(), i < 3) << i;
}

TEST_F(DailyQuestsTest, TheMenusQuestButtonOpensThePanelItsBadgeSaysWhatWaitsAndPopUpsCloseTogether) {
    engine->scenes().LoadScene("MainMenu");
    Frames(5);
    MainMenu* menu = MainMenu::Instance();
    ASSERT_NE(menu, nullptr);
    // The scene brings its own panel, so the member is set by hand for the helpers that use it.
    panel = engine->world().FindObjectOfType<DailyQuestUI>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(menu->dailyQuestUI.get(), &panel->object());
    ASSERT_NE(panel->openBtn, nullptr);
    ASSERT_NE(panel->reminder, nullptr);
    for (const auto& row : panel->slotList) EXPECT_NE(row->claimBtn->GetComponent<ClickSound>(), nullptr);
    EXPECT_NE(panel->openBtn->GetComponent<ClickSound>(), nullptr);
    EXPECT_TRUE(panel->reminder->object().activeInHierarchy()) << "a new day's quests to draw";
    EXPECT_LT(PanelScale(), 0.1f);

    ASSERT_TRUE(panel->openBtn->Click());
    Seconds(1);
    EXPECT_GT(PanelScale(), 0.9f);
    EXPECT_FALSE(panel->reminder->object().activeInHierarchy()) << "drawn, nothing to claim yet";
    EXPECT_EQ(Today().size(), panel->slotList.size());

    // Something to claim shows the badge again; the claim takes it away.
    engine->prefs().SetInt(Today()[0].trackingStat, Today()[0].requiredAmount);
    panel->ArrangeQuest();
    EXPECT_TRUE(panel->reminder->object().activeInHierarchy());
    ASSERT_TRUE(Row(0).claimBtn->Click());
    // The scene's own catalogue decides the draw, and another quest on the same counter could be
    // complete as well. The expected badge state is therefore worked out from the set.
    const bool more = std::any_of(Today().begin(), Today().end(),
                                  [](const DailyQuestInfo& q) { return !q.claimed && DailyQuestUI::CheckComplete(q); });
    EXPECT_EQ(panel->reminder->object().activeInHierarchy(), more) << "the badge goes with the last claim";

    menu->ClosePopUp();
    Seconds(1);
    EXPECT_LT(PanelScale(), 0.1f) << "the menu closes it with its other pop-ups";
    ASSERT_TRUE(panel->openBtn->Click());
    Seconds(1);
    DailyReward* calendar = engine->world().FindObjectOfType<DailyReward>();
    ASSERT_NE(calendar, nullptr);
    calendar->Open();
    Seconds(1);
    EXPECT_LT(PanelScale(), 0.1f) << "opening another pop-up closes it";
    ASSERT_TRUE(panel->openBtn->Click());
    Seconds(1);
    ASSERT_TRUE(panel->closeBtn->Click());
    Seconds(1);
    EXPECT_LT(PanelScale(), 0.1f);
}

}  // namespace
}  // namespace questtest
