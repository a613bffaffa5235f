/*
 * Exercises the player's profile: loading and saving, balances, daily gem lists, skins, models,
 * unlock progress, pref values and the autosave. Many tests write a JSON save by hand, load it
 * through the manager and compare its state; others change the state, save, and parse the file
 * again. State is split between the save file and the prefs, with the gem lists in the first and
 * the day they belong to in the second. Scene changes matter too, because a stage supplies a live
 * player and the menu does not.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "engine/core/Prefs.h"
#include "game/core/CharacterModelInfo.h"
#include "game/core/WeaponSkinItem.h"

namespace {

TEST_F(ProfileTest, FreshInstallStartsFromTheTemplateAndSavesTheDefaults) {
    ExtraDataManager& p = Profile();
    EXPECT_TRUE(engine_.log().Contains("No save data"));
    EXPECT_FALSE(p.DataExist());
    EXPECT_EQ(p.CurrentModelID(), "Char00");
    ASSERT_NE(p.CurrentModel(), nullptr);
    EXPECT_EQ(p.CurrentModel()->itemInfo.cost, 0);
    EXPECT_TRUE(p.unlockProgressDict.empty());
    EXPECT_TRUE(p.currentWeaponSkin.empty());
    EXPECT_EQ(p.Money(), 500);
    EXPECT_EQ(p.Gem(), 5);
    // Stays null because no file was loaded; the template's values do not count as a save.
    EXPECT_EQ(p.lastSave, nullptr);
    EXPECT_EQ(p.adjoinDestinationID, -1);
    EXPECT_EQ(p.arrestGauge, -1);
    EXPECT_EQ(p.saveDirectory, dataDir_.string() + "/Save/");

    // A save in the menu with no earlier save: full health, the default inventory, no map.
    ASSERT_TRUE(p.SaveGame());
    auto saved = SaveDataFromText(ReadSave());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->health, 100);
    EXPECT_EQ(saved->lastMap, "");
    EXPECT_EQ(saved->itemList, (std::vector<ItemData>{{0, 1}, {10, 1}, {14, 16}}));
    EXPECT_EQ(saved->modelID, "Char00");
    // Looks at the raw text, since the parsed value would be equal even if the number had been
    // written without its decimal point.
    EXPECT_NE(ReadSave().find("\"health\": 100.0,"), std::string::npos);
}

TEST_F(ProfileTest, TheProfileSurvivesSceneLoadsAndIsCreatedOnce) {
    ExtraDataManager* p = &Profile();
    EnterStage();
    EnterMenu();
    EXPECT_TRUE(ExtraDataManager::HaveInstance());
    // The same address after two scene loads shows that the manager was kept, not rebuilt with
    // equal values.
    EXPECT_EQ(ExtraDataManager::Instance(), p);
    EXPECT_EQ(engine_.world().FindObjectsOfType<ExtraDataManager>().size(), 1u);
}

TEST_F(ProfileTest, AMenuSaveAfterAStageSaveKeepsTheStagesHealthItemsAndMap) {
    Profile();
    EnterStage();
    ASSERT_TRUE(ExtraStageManager::HaveInstance());
    player->health = 42.5f;
    // These differ from the default inventory, so a menu save that fell back to the defaults would
    // be noticed.
    player->items = {{3, 2}, {7, 1}};
    ASSERT_TRUE(Profile().SaveGame());
    EXPECT_EQ(Profile().lastMap, kStage);

    EnterMenu();
    EXPECT_FALSE(ExtraStageManager::HaveInstance());
    // Money comes from the live profile even in the menu. Only health, items and map are carried
    // over from the previous save, as no player exists to read them from.
    Profile().SetMoney(777);
    ASSERT_TRUE(Profile().SaveGame());
    auto saved = SaveDataFromText(ReadSave());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->health, 42.5f);
    EXPECT_EQ(saved->itemList, (std::vector<ItemData>{{3, 2}, {7, 1}}));
    EXPECT_EQ(saved->lastMap, kStage);
    EXPECT_EQ(saved->money, 777);
}

// One hand-written save and the balance expected once it is loaded.
struct PenaltyCase {
    const char* health;  // the "health" member, or nullptr for none
    int money;
    int expected;
};

// A death costs half the money, rounded down, and at most 10000. So 30000 loses 10000 and not
// 15000, 15 loses 7 and keeps 8, 1 loses nothing, and 20001 loses 10000. Health at or below zero
// counts as a death, and so does a missing health member; 0.5 does not. A negative balance ends at
// 0.
TEST_F(ProfileTest, DeathPenaltyTakesHalfTheMoneyCappedAt10000) {
    const PenaltyCase cases[] = {
        {"0.0", 30000, 20000}, {"0.0", 15, 8},      {nullptr, 15, 8},  {"-3.5", 100, 50},
        {"0.5", 30000, 30000}, {"0.0", -15, 0},  {"0.0", 1, 1},     {"0", 20001, 10001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("health ") + (c.health ? c.health : "missing") + ", money " + std::to_string(c.money));
        std::string file = "{";
        if (c.health) file += std::string("\"health\": ") + c.health + ", ";
        file += "\"money\": " + std::to_string(c.money) + ", \"itemList\": [{\"id\": 5, \"count\": 2}]}";
        WriteSave(file);
        ExtraDataManager& p = Profile();
        p.LoadGame(false);
        EXPECT_EQ(p.Money(), c.expected);
        ASSERT_NE(p.lastSave, nullptr);
        const bool died = !c.health || std::stof(c.health) <= 0;
        // The loaded copy is already revived: after a death it holds full health and no items, so
        // saving it again does not charge the penalty twice.
        EXPECT_EQ(p.lastSave->health, died ? 100.f : std::stof(c.health));
        EXPECT_EQ(p.lastSave->itemList->empty(), died);
    }
}

TEST_F(ProfileTest, MoneyAndGemsAreStoredUnboundedAndReported) {
    ExtraDataManager& p = Profile();
    std::vector<int> money, gems;
    p.MoneyChanged.Subscribe([&](int v) { money.push_back(v); });
    p.GemChanged.Subscribe([&](int v) { gems.push_back(v); });
    p.SetMoney(-50);
    p.SetGem(-3);
    EXPECT_EQ(p.Money(), -50);
    EXPECT_EQ(p.Gem(), -3);
    ASSERT_TRUE(p.SaveGame());
    // Read back, a balance below zero is 0 (one log line).
    p.SetMoney(0);
    p.LoadGame(false);
    EXPECT_EQ(p.Money(), 0);
    EXPECT_EQ(p.Gem(), 0);
    // Money and gems are both negative in the file, yet they share a single line.
    EXPECT_EQ(engine_.log().Count("negative balance"), 1);
    // The last 0 comes from LoadGame, which reports the balance even though SetMoney(0) had just
    // set the same value.
    EXPECT_EQ(money, (std::vector<int>{-50, 0, 0}));
    EXPECT_EQ(gems, (std::vector<int>{-3, 0}));
}

TEST_F(ProfileTest, GemPlacementsHoldForTheDayTheyWereRolled) {
    struct Case {
        const char* gemDate;  // nullptr: no key
        bool kept;
    };
    // The first date is the fixture's today, and only that one keeps the lists. The others are the
    // day before, no key, another format, plain text, a day that does not exist, and the same day
    // a year earlier.
    const Case cases[] = {
        {"2026-12-23", true},  {"2026-12-22", false}, {nullptr, false},     {"23/12/2026", false},
        {"not a date", false}, {"2026-02-30", false}, {"2025-12-23", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gemDate ? c.gemDate : "(no key)");
        if (c.gemDate) engine_.prefs().SetString("GemDate", c.gemDate);
        else engine_.prefs().DeleteKey("GemDate");
        WriteSave(R"({"health": 100.0, "gemInMap": {"City": [1, 4], "Harbor": [2]}})");
        ExtraDataManager& p = Profile();
        p.LoadGame(false);
        if (c.kept) EXPECT_EQ(p.gemInMap, (std::map<std::string, std::vector<int>>{{"City", {1, 4}}, {"Harbor", {2}}}));
        else EXPECT_TRUE(p.gemInMap.empty());
        // Dropping the lists also stamps today's date, so that lists rolled afterwards are valid
        // for the rest of the day.
        EXPECT_EQ(engine_.prefs().GetString("GemDate"), c.kept ? c.gemDate : "2026-12-23");
    }
}

TEST_F(ProfileTest, TheGemDayEndsAtMidnight) {
    engine_.prefs().SetString("GemDate", "2026-12-23");
    WriteSave(R"({"health": 100.0, "gemInMap": {"City": [1]}})");
    // The first call creates the manager, which reads the file just written, so no LoadGame is
    // needed here.
    Profile();
    EXPECT_EQ(Profile().gemInMap.size(), 1u);
    // Only the calendar moves. The file still holds the City list, so the reload must reject it by
    // its date alone.
    engine_.time().wallClock().SetToday(today.AddDays(1));
    Profile().LoadGame(false);
    EXPECT_TRUE(Profile().gemInMap.empty());
    EXPECT_EQ(engine_.prefs().GetString("GemDate"), "2026-12-24");
}

TEST_F(ProfileTest, WeaponSkinsDefaultToTheSmallestIdAndRefuseUnknownOnes) {
    ExtraDataManager& p = Profile();
    // Asking for a skin with none chosen also stores the default as the choice, as the map shows
    // below.
    WeaponSkinItem* rifle = p.GetWeaponSkin(WeaponSkinType::Rifle);
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->itemInfo.ID, "Rifle");  // the free one, named after its type: Rifle < Rifle_Carbon < Rifle_Gold
    EXPECT_EQ(p.currentWeaponSkin.at(WeaponSkinType::Rifle), "Rifle");

    p.SetWeaponSkin(WeaponSkinType::Shotgun, "No_Such_Skin");
    ASSERT_EQ(p.currentWeaponSkin.count(WeaponSkinType::Shotgun), 1u);
    // A refused ID with no earlier choice leaves an entry holding nullopt, which differs from
    // having no entry at all.
    EXPECT_EQ(p.currentWeaponSkin.at(WeaponSkinType::Shotgun), std::nullopt);

    p.SetWeaponSkin(WeaponSkinType::Pistol, "Pistol_Gold");
    p.SetWeaponSkin(WeaponSkinType::Pistol, "Rifle_Gold");  // a skin of another type
    // Here a valid choice existed, so the refused one leaves it in place.
    EXPECT_EQ(p.GetWeaponSkin(WeaponSkinType::Pistol)->itemInfo.ID, "Pistol_Gold");

    // A saved choice the catalogue no longer has falls back to the default.
    p.currentWeaponSkin[WeaponSkinType::RPG] = "RPG_Retired";
    // The retired ID was put straight into the map, because SetWeaponSkin would have refused it.
    EXPECT_EQ(p.GetWeaponSkin(WeaponSkinType::RPG)->itemInfo.ID, "RPG");
}

TEST_F(ProfileTest, TheModelOnlyChangesToAKnownCharacter) {
    ExtraDataManager& p = Profile();
    p.SetCurrentModelID("Char05");
    EXPECT_EQ(p.CurrentModelID(), "Char05");
    p.SetCurrentModelID("Char99");
    p.SetCurrentModelID("");
    EXPECT_EQ(p.CurrentModelID(), "Char05");
    WriteSave(R"({"health": 100.0, "modelID": "Char99"})");
    p.LoadGame(false);
    // An unknown model in the file leaves the current one alone; it does not go back to the
    // template's Char00.
    EXPECT_EQ(p.CurrentModelID(), "Char05");
    WriteSave(R"({"health": 100.0, "modelID": "Char07"})");
    p.LoadGame(false);
    EXPECT_EQ(p.CurrentModelID(), "Char07");
}

TEST_F(ProfileTest, UnlockProgressReadsZeroForAnUntouchedItem) {
    ExtraDataManager& p = Profile();
    EXPECT_EQ(p.GetUnlockStatus("Char07"), 0);
    // Reading is not free of side effects: it adds an entry for the item.
    EXPECT_EQ(p.unlockProgressDict.count("Char07"), 1u);
    p.SetUnlockStatus("Char07", 100);
    EXPECT_EQ(p.GetUnlockStatus("Char07"), 100);
    EXPECT_EQ(ExtraDataManager::videoGemValue, 25);
}

TEST_F(ProfileTest, GemListsBelongToTheActiveScene) {
    ExtraDataManager& p = Profile();
    EnterStage(1);  // before the stage start rolls today's gems
    EXPECT_EQ(p.GetGemData(), nullptr);
    p.RemoveGem(3);  // no list yet: an empty one is made
    ASSERT_NE(p.GetGemData(), nullptr);
    EXPECT_TRUE(p.GetGemData()->empty());

    // The repeated 4 is deliberate: RemoveGem(4) below takes out the first one only, and
    // RemoveGem(5) finds nothing and changes nothing.
    p.UpdateGemData({1, 4, 6, 4});
    p.RemoveGem(5);
    EXPECT_EQ(*p.GetGemData(), (std::vector<int>{1, 4, 6, 4}));
    p.RemoveGem(4);
    EXPECT_EQ(*p.GetGemData(), (std::vector<int>{1, 6, 4}));
    EXPECT_EQ(p.gemInMap.count(kStage), 1u);

    EnterMenu();
    // The stage's list has not moved to the menu: the lookup goes by the active scene, which has
    // none.
    EXPECT_EQ(p.GetGemData(), nullptr);
}

TEST_F(ProfileTest, ADailyGemRollKeepsAtMostMaxGemDistinctIndicesInOrder) {
    ExtraDataManager& p = Profile();
    EnterStage();
    const struct {
        int gems, maxGem;
        std::size_t expected;
    } cases[] = {{15, 10, 10}, {6, 10, 6}, {10, 10, 10}, {0, 10, 0}, {5, 0, 0}};
    // The expected size is the smaller of the two numbers, including zero gems and a limit of
    // zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.gems) + " gems, at most " + std::to_string(c.maxGem));
        const std::vector<int> rolled = p.RollGemPlacement(c.gems, c.maxGem);
        EXPECT_EQ(rolled.size(), c.expected);
        EXPECT_TRUE(std::is_sorted(rolled.begin(), rolled.end()));
        // Finding no equal neighbours proves the indices distinct only because the list is sorted.
        EXPECT_EQ(std::adjacent_find(rolled.begin(), rolled.end()), rolled.end());
        for (int i : rolled) EXPECT_TRUE(i >= 0 && i < c.gems);
        EXPECT_EQ(*p.GetGemData(), rolled);
    }
    // Over many rolls every gem gets its turn.
    std::vector<int> seen(15, 0);
    for (int r = 0; r < 200; ++r)
        for (int i : p.RollGemPlacement(15, 10)) ++seen[i];
    // Each of the 15 gems is picked with a chance of 10 in 15, so 200 rolls give about 133 each. A
    // bound of 80 is far enough below that for a fair roll practically never to fail.
    for (int n : seen) EXPECT_GT(n, 80);
}

TEST_F(ProfileTest, UpdatePrefValueWritesThenTells) {
    ExtraDataManager& p = Profile();
    std::vector<std::pair<std::string, int>> heard;
    p.NewPrefValue.Subscribe([&](const std::string& name, int value) {
        // The fallback of -1 matches neither value sent, so a listener called before the write
        // would be caught.
        EXPECT_EQ(engine_.prefs().GetInt(name, -1), value);  // already written
        heard.emplace_back(name, value);
    });
    p.UpdatePrefValue("music", 0);
    p.UpdatePrefValue("SFX", 1);
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{"music", 0}, {"SFX", 1}}));
}

TEST_F(ProfileTest, StageLoadReequipsTheDefaultInventoryAndHealsOverTheNextFrames) {
    // Item 99 is not in the default inventory, so any trace of it shows that the re-equipping
    // failed. Health is above zero, which keeps the death penalty away from the 100 money checked
    // at the end.
    WriteSave(R"({"health": 30.0, "money": 100, "itemList": [{"id": 99, "count": 1}]})");
    Profile();
    EnterStage(1);
    player->health = 30;
    player->items = {{99, 1}};
    EXPECT_EQ(player->clears, 0);
    Step();  // the stage start reloads the profile with player set-up
    // The work is spread over two frames: the first clears the inventory, the second hands out the
    // defaults and heals. Between them the player holds nothing.
    EXPECT_EQ(player->clears, 1);
    EXPECT_TRUE(player->items.empty());
    Step();
    EXPECT_EQ(player->items, Profile().defaultInventory);
    EXPECT_EQ(player->health, 100);
    // The stage start also saved the day's gem roll in between; a save now holds the defaults.
    ASSERT_TRUE(Profile().SaveGame());
    EXPECT_EQ(Profile().lastSave->itemList, Profile().defaultInventory);
    EXPECT_EQ(Profile().Money(), 100);
}

TEST_F(ProfileTest, AStageWithoutASaveKeepsThePlayerAsBuilt) {
    Profile();
    EnterStage(1);
    player->health = 55;
    player->items = {{99, 1}};
    Step(3);  // the stage start reloads the profile
    // No save was written beforehand, so the reload has nothing to apply and must not clear the
    // player either.
    EXPECT_EQ(player->clears, 0);
    EXPECT_EQ(player->health, 55);
    EXPECT_EQ(player->items, (std::vector<ItemData>{{99, 1}}));
}

TEST_F(ProfileTest, AutosaveRunsEverySixtyRealSecondsOnlyInsideAStage) {
    Profile();
    // In the menu nothing is written, however long it runs.
    engine_.Run(130, 0.5);
    EXPECT_FALSE(Profile().DataExist());

    // Inside a stage, paused: the autosave runs on real time; it looks every 5 s.
    EnterStage();
    // At this scale 5.5 real seconds are 0.0055 of game time, so an autosave running on game time
    // would not come due.
    engine_.time().SetTimeScale(0.001);
    Profile().SetMoney(1111);
    engine_.Run(5.5, 0.5);
    ASSERT_TRUE(Profile().DataExist());
    EXPECT_EQ(SaveDataFromText(ReadSave())->money, 1111);

    // Then every 60 s.
    Profile().SetMoney(2222);
    // The first save came at about 5 s, so the next is due at about 65 s. This run ends at 5.5 +
    // 55 = 60.5 s, still too early, and the 6 s after it reach 66.5 s.
    engine_.Run(55, 0.5);
    EXPECT_EQ(SaveDataFromText(ReadSave())->money, 1111);
    engine_.Run(6, 0.5);
    EXPECT_EQ(SaveDataFromText(ReadSave())->money, 2222);

    // Back in the menu: no more saves (past the menu's first frame, whose screens save as
    // they start closed).
    EnterMenu();
    Step();
    Profile().SetMoney(3333);
    engine_.Run(200, 0.5);
    // 200 s would have covered three more autosaves, yet the stage's last amount is still in the
    // file.
    EXPECT_EQ(SaveDataFromText(ReadSave())->money, 2222);
}

}  // namespace
