/*
 * Checks the way from the profile to its save file and back, including what happens after a
 * damaged file or an interrupted write. Some tests convert a bare record with SaveDataToText and
 * SaveDataFromText, while others let the profile manager work on a real file. To imitate a
 * restart, a second engine is built on the same data directory. The manager is reached through the
 * current engine, so the fixture's engine must be made current again once the second one is gone.
 */
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "support/ContentConfig.h"

namespace {

// A missing data file is recorded as a failure and yields an empty string, so the message names
// the cause before the later comparisons fail.
std::string Golden() {
    auto text = oc::ReadWholeFile(std::filesystem::path(OVERCITY_TEST_DATA_DIR) / "profile" / "golden_save.json");
    EXPECT_TRUE(text) << "tests/data/profile/golden_save.json is missing";
    return text.value_or("");
}

TEST_F(ProfileTest, AGoldenSaveReadsBackAndIsWrittenByteForByte) {
    engine_.prefs().SetString("GemDate", "2026-12-23");
    WriteSave(Golden());
    // The file has to be written before this first access, since the test asks for no reload.
    ExtraDataManager& p = Profile();
    EXPECT_EQ(p.Money(), 12345);
    EXPECT_EQ(p.Gem(), 42);
    EXPECT_EQ(p.CurrentModelID(), "Char03");
    EXPECT_EQ(p.lastMap, "City");
    EXPECT_EQ(p.GetAdjoinPointCurrency({"City", "Harbor"}), 40);
    EXPECT_EQ(p.GetAdjoinPointCurrency({"Hills", "City"}), 5);
    EXPECT_EQ(p.gemInMap.at("City"), (std::vector<int>{0, 3, 7}));
    EXPECT_EQ(p.unlockProgressDict.at("Char05"), 2);
    EXPECT_EQ(p.currentWeaponSkin.at(WeaponSkinType::Pistol), "Pistol_Gold");
    // at() throws for an absent key, so this also proves that a weapon type with a null skin keeps
    // its entry.
    EXPECT_EQ(p.currentWeaponSkin.at(WeaponSkinType::Rifle), std::nullopt);
    ASSERT_EQ(p.currentDailyQuests.size(), 2u);
    EXPECT_TRUE(p.currentDailyQuests[1].claimed);
    EXPECT_EQ(p.lastSave->health, 87.5f);

    ASSERT_TRUE(p.SaveGame());  // in the menu: health and items come from the loaded record
    EXPECT_EQ(ReadSave(), Golden());
}

TEST_F(ProfileTest, TheFileFormatKeepsMemberOrderAndWritesNullsAndFractions) {
    SaveData s;
    s.health = 100;
    s.modelID = "Char00";
    s.itemList = std::vector<ItemData>{{14, 16}};
    s.modelStatus = {true, false};  // never written
    // Inserted before RPG but expected after it in the text: the entries follow the order of the
    // map's keys, not that of insertion.
    s.currentWeaponSkin[WeaponSkinType::SniperRifle] = std::nullopt;
    s.currentWeaponSkin[WeaponSkinType::RPG] = "RPG_Gold";
    const std::string expected = R"({
  "health": 100.0,
  "gem": 0,
  "money": 0,
  "lastMap": "",
  "modelID": "Char00",
  "itemList": [
    {
      "id": 14,
      "count": 16
    }
  ],
  "adjoinPointCurrency": [],
  "gemInMap": {},
  "modelStatus": [],
  "unlockProgressDict": {},
  "currentWeaponSkin": {
    "RPG": "RPG_Gold",
    "SniperRifle": null
  },
  "currentDailyQuests": []
})";
    EXPECT_EQ(SaveDataToText(s), expected);

    // 37.3 has no exact float. Widened to double it is about 37.29999924, which must not appear in
    // the file.
    s.health = 37.3f;  // the shortest text that reads back as the same float
    EXPECT_NE(SaveDataToText(s).find("\"health\": 37.3,"), std::string::npos);
    SaveData fresh;
    // An unset modelID is written as null, unlike the empty lastMap above, which is written as an
    // empty string.
    EXPECT_NE(SaveDataToText(fresh).find("\"modelID\": null,"), std::string::npos);
}

TEST_F(ProfileTest, ReadingIsTolerant) {
    // Unknown members are ignored, missing ones keep the new-record values, explicit nulls
    // read as empty, mistyped members keep their defaults, weapon types come back by name.
    auto s = SaveDataFromText(R"({
        "health": 100, "gem": "many", "money": 12, "extra": {"x": 1},
        "itemList": null, "adjoinPointCurrency": null, "gemInMap": null, "unlockProgressDict": null,
        "currentWeaponSkin": {"Shotgun": "Shotgun_Gold", "Bazooka": "B", "RPG": null, "Pistol": 4},
        "currentDailyQuests": [{"trackingStat": "GEM_COLLECTED", "requiredAmount": 3, "surprise": true}, 7],
        "modelStatus": [true, true]
    })");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->health, 100.f);
    EXPECT_EQ(s->gem, 0);
    EXPECT_EQ(s->money, 12);
    EXPECT_EQ(s->lastMap, "");
    EXPECT_EQ(s->modelID, std::nullopt);
    // An explicit null gives an empty list here, whereas a missing member leaves the optional
    // unset, as the bare record below shows.
    ASSERT_TRUE(s->itemList);
    EXPECT_TRUE(s->itemList->empty());
    EXPECT_TRUE(s->adjoinPointCurrency.empty());
    EXPECT_TRUE(s->gemInMap.empty());
    EXPECT_TRUE(s->modelStatus.empty());
    // Four entries go in and two remain. "Bazooka" is not a known weapon type and Pistol has a
    // number for a name, so both are dropped, while the null for RPG is a valid value and stays.
    EXPECT_EQ(s->currentWeaponSkin, (std::map<WeaponSkinType, std::optional<std::string>>{
                                        {WeaponSkinType::Shotgun, "Shotgun_Gold"}, {WeaponSkinType::RPG, std::nullopt}}));
    // The 7 is not an object and is skipped without losing the quest beside it, whose unknown
    // member is ignored.
    ASSERT_EQ(s->currentDailyQuests.size(), 1u);
    EXPECT_EQ(s->currentDailyQuests[0].trackingStat, "GEM_COLLECTED");
    EXPECT_EQ(s->currentDailyQuests[0].requiredAmount, 3);

    auto bare = SaveDataFromText("{}");
    ASSERT_TRUE(bare);
    EXPECT_EQ(*bare, SaveData{});
    EXPECT_FALSE(bare->itemList);  // missing stays null
    // A plain integer that is too large is clamped to INT_MAX. The next test shows that a number
    // with an exponent falls back to the default instead.
    EXPECT_EQ(SaveDataFromText(R"({"money": 99999999999})")->money, INT_MAX);
    // The record itself never holds a negative balance (whoever reads it, it is written back as 0).
    EXPECT_EQ(SaveDataFromText(R"({"money": -1000, "gem": -5})")->money, 0);
    EXPECT_EQ(SaveDataFromText(R"({"money": -1000, "gem": -5})")->gem, 0);
}

TEST_F(ProfileTest, AWholeNumberWrittenWithAFractionOrAnExponentIsThatInteger) {
    // Another writer (or a hand edit) may write 500.0 or 5e2; reading it as 0 would make the
    // next save lose the money for good. Not whole or out of range: the default, one log line.
    struct Case {
        const char* text;
        int money;
        int warnings;
    };
    // 2147483647.0 is exactly INT_MAX and still fits. 2.5 is not whole, and 1e300 and -1e10 are
    // out of range, so these three give 0 with a warning. -3.0 is a whole number and brings no
    // warning, although it also ends as 0.
    const Case cases[] = {{"500.0", 500, 0}, {"5e2", 500, 0}, {"-3.0", 0, 0} /* a negative balance reads as 0 */, {"2.5", 0, 1},
                          {"1e300", 0, 1},   {"-1e10", 0, 1}, {"2147483647.0", INT_MAX, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case so that the count below covers a single load.
        engine_.log().Clear();
        WriteSave(std::string(R"({"health": 100.0, "gem": 7.0, "money": )") + c.text +
                  R"(, "unlockProgressDict": {"Char05": 2.0}, "gemInMap": {"City": [1.0, 4e0]}})");
        ExtraDataManager& p = Profile();
        // The same manager serves all the cases, so each newly written file needs an explicit
        // reload.
        p.LoadGame(false);
        EXPECT_EQ(p.Money(), c.money);
        EXPECT_EQ(p.Gem(), 7);
        EXPECT_EQ(p.unlockProgressDict.at("Char05"), 2);
        EXPECT_EQ(engine_.log().Count("save file: SaveData.money is not an integer"), c.warnings);
        ASSERT_TRUE(p.SaveGame());
        // The comma and line break belong to the search text, so 500 cannot match the start of a
        // longer number such as 5000.
        EXPECT_NE(ReadSave().find("\"money\": " + std::to_string(c.money) + ",\n"), std::string::npos);
    }
}

TEST_F(ProfileTest, AnUnreadableSaveIsKeptAsideAndTheProfileStartsFromDefaults) {
    // An object that is cut off, valid JSON that is not an object, an empty file, and bytes that
    // are not valid UTF-8.
    const std::string cases[] = {"{\"money\": 5,", "[1, 2, 3]", "", "\xff\xfe garbage"};
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad);
        // Removes the copy kept by the previous case, so the one compared below must come from
        // this case.
        std::filesystem::remove(SavePath().string() + ".bad");
        WriteSave(bad);
        engine_.log().Clear();
        {
            // A second engine on the same directory starts with a profile that has not been loaded
            // yet. The inner block destroys it before the fixture's engine is made current again.
            oc::Engine fresh(Config(dataDir_));
            fresh.time().wallClock().SetToday(today);
            ExtraDataManager& p = *ExtraDataManager::Instance();
            EXPECT_EQ(p.Money(), 500);
            EXPECT_EQ(fresh.log().Count("kept aside"), 1);
            EXPECT_FALSE(p.DataExist());
            EXPECT_EQ(oc::ReadWholeFile(SavePath().string() + ".bad").value_or("?"), bad);
            // Saving again writes a good file and leaves the bad one alone.
            ASSERT_TRUE(p.SaveGame());
            EXPECT_TRUE(SaveDataFromText(ReadSave()));
            EXPECT_EQ(oc::ReadWholeFile(SavePath().string() + ".bad").value_or("?"), bad);
        }
        engine_.MakeCurrent();
    }
}

TEST_F(ProfileTest, ACrashBetweenWritingAndRenamingLeavesThePreviousSave) {
    ExtraDataManager& p = Profile();
    p.SetMoney(100);
    ASSERT_TRUE(p.SaveGame());
    const std::string before = ReadSave();

    p.SetMoney(200);
    // Stops the write after the new content is down but before it replaces the old file, so the
    // save on disk must still be the one with 100.
    oc::AtomicFileTesting::CrashNextWriteBeforeRename();
    EXPECT_FALSE(p.SaveGame());
    EXPECT_EQ(ReadSave(), before);
    EXPECT_TRUE(engine_.log().Contains("profile not saved"));

    // The next run reads the last complete save.
    {
        oc::Engine next(Config(dataDir_));
        next.time().wallClock().SetToday(today);
        EXPECT_EQ(ExtraDataManager::Instance()->Money(), 100);
    }
    // p belongs to the fixture's engine, which has to be current before it saves. It still holds
    // 200 in memory, so a retry after the failure loses nothing.
    engine_.MakeCurrent();
    ASSERT_TRUE(p.SaveGame());
    EXPECT_EQ(SaveDataFromText(ReadSave())->money, 200);
}

// Uses no fixture because that would supply a data directory. SaveGame() then reports false, yet
// the record is still kept in lastSave.
TEST(ProfileWithoutDataDir, KeepsTheProfileInMemory) {
    oc::Engine engine(oc::test::ContentConfig());
    ExtraDataManager& p = *ExtraDataManager::Instance();
    EXPECT_TRUE(p.saveDirectory.empty());
    EXPECT_FALSE(p.SaveGame());
    EXPECT_NE(p.lastSave, nullptr);
    EXPECT_FALSE(p.DataExist());
}

}  // namespace
