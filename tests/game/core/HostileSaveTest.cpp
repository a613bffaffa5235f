// Save files that a damaged disk, a crash or a tamperer could leave behind: the game starts,
// keeps a bad file aside, says so once and never loses the good progress it holds.

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "game/core/PopupDialogCanvas.h"
#include "support/TempDir.h"

namespace {

using HostileSaveTest = ProfileTest;

TEST_F(HostileSaveTest, DeepHugeOrWideFilesAreKeptAsideAndTheGameStartsFromDefaults) {
    std::string wide = R"({"money": 9, "unlockProgressDict": {)";
    for (int i = 0; i < 40000; ++i) wide += fmt::format("\"k{}\": {},", i, i);
    wide += R"("end": 0}})";
    const std::string cases[] = {
        // A hundred thousand levels under any member overflowed the stack at every start.
        R"({"money": 9, "a": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
        R"({"money": 9, "lastMap": ")" + std::string(5u << 20, 'x') + R"("})",
        wide,
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.substr(0, 40));
        std::filesystem::remove(SavePath().string() + ".bad");
        WriteSave(bad);
        {
            oc::Engine fresh(Config(dataDir_));
            fresh.time().wallClock().SetToday(today);
            ExtraDataManager& p = *ExtraDataManager::Instance();
            EXPECT_EQ(p.Money(), 500) << "the template's, not the file's";
            EXPECT_EQ(fresh.log().Count("kept aside"), 1);
            EXPECT_EQ(oc::ReadWholeFile(SavePath().string() + ".bad").value_or("").size(), bad.size());
            ASSERT_TRUE(p.SaveGame());
        }
        engine_.MakeCurrent();
    }
}

TEST_F(HostileSaveTest, NumbersOutOfRangeAreClampedAndNeverWrittenAsNull) {
    // A health beyond float range was written back as null, which reads as 0: the next start
    // charged the death penalty without a death.
    WriteSave(R"({"health": 1e39, "money": 4321, "gem": -1000})");
    for (int start = 0; start < 2; ++start) {
        {
            oc::Engine fresh(Config(dataDir_));
            fresh.time().wallClock().SetToday(today);
            ExtraDataManager& p = *ExtraDataManager::Instance();
            EXPECT_EQ(p.Money(), 4321) << "start " << start;
            EXPECT_EQ(p.Gem(), 0) << "a negative balance reads as 0";
            EXPECT_EQ(fresh.log().Count("negative balance"), start == 0 ? 1 : 0);
            ASSERT_TRUE(p.SaveGame());
            EXPECT_EQ(ReadSave().find("null,"), std::string::npos) << ReadSave();
            EXPECT_GT(SaveDataFromText(ReadSave())->health, 1e38f);
        }
        engine_.MakeCurrent();
    }
    // Whatever the player's health holds, the file holds a number.
    Profile();
    EnterStage();
    for (float h : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()}) {
        player->health = h;
        ASSERT_TRUE(Profile().SaveGame());
        const auto saved = SaveDataFromText(ReadSave());
        ASSERT_TRUE(saved);
        EXPECT_TRUE(std::isfinite(saved->health)) << h;
        EXPECT_EQ(saved->health > 0, !(h < 0)) << "only a dead player's save charges the penalty";
    }
}

// Only a number at or below 0 says the save was made at a death: a null health (an older
// writer's infinity) or a text keeps the money.
TEST_F(HostileSaveTest, ASaveWithNoNumberForHealthIsNotADeath) {
    for (const char* text : {R"({"health": null, "money": 3000})", R"({"health": "full", "money": 3000})"}) {
        SCOPED_TRACE(text);
        WriteSave(text);
        {
            oc::Engine fresh(Config(dataDir_));
            fresh.time().wallClock().SetToday(today);
            EXPECT_EQ(ExtraDataManager::Instance()->Money(), 3000);
        }
        engine_.MakeCurrent();
    }
}

TEST_F(HostileSaveTest, ASaveThatCannotBeWrittenIsSaidOnceRetriedAndTheProgressKeptInMemory) {
    WriteSave(R"({"health": 100.0, "money": 100})");
    ExtraDataManager& p = Profile();
    ASSERT_EQ(p.Money(), 100);
    // A folder where the write's temporary file goes: every write fails, the old file stays.
    std::filesystem::create_directories(SavePath().string() + ".tmp/blocked");
    EnterStage();
    p.SetMoney(777);
    EXPECT_FALSE(p.SaveGame());
    EXPECT_FALSE(p.saveProblem.empty());
    ASSERT_TRUE(Marlin::PopupDialogCanvas::Instantiated());
    EXPECT_TRUE(Marlin::PopupDialogCanvas::Instance()->isShow) << "the player is told";
    // The next stage start does not take the older file's money back.
    EnterStage();
    EXPECT_EQ(p.Money(), 777);
    // Retried every few seconds, without a warning each time.
    engine_.Run(70, 0.5);
    EXPECT_EQ(engine_.log().Count("profile not saved"), 1);
    EXPECT_EQ(SaveDataFromText(ReadSave())->money, 100) << "the previous file is untouched";
    // The disk works again: the next retry writes the progress.
    std::filesystem::remove_all(SavePath().string() + ".tmp");
    engine_.Run(6, 0.5);
    EXPECT_TRUE(p.saveProblem.empty());
    EXPECT_EQ(SaveDataFromText(ReadSave())->money, 777);
    EXPECT_EQ(engine_.log().Count("profile saved again"), 1);
}

TEST_F(HostileSaveTest, AFolderWhereTheSaveShouldBeKeepsTheSessionsProgress) {
    std::filesystem::create_directories(SavePath());
    ExtraDataManager& p = Profile();
    EnterStage();
    p.SetMoney(4242);
    EXPECT_FALSE(p.SaveGame());
    EXPECT_EQ(engine_.log().Count("profile not saved"), 1);
    EnterStage();
    EXPECT_EQ(p.Money(), 4242);
    std::filesystem::remove(SavePath());
    engine_.Run(6, 0.5);
    EXPECT_EQ(SaveDataFromText(ReadSave())->money, 4242);
}

TEST_F(HostileSaveTest, TheTemporaryFileOfAnInterruptedSaveIsRemovedAtStart) {
    WriteSave(R"({"health": 100.0, "money": 321})");
    oc::test::WriteText(SavePath().string() + ".tmp", R"({"money": 99)");
    EXPECT_EQ(Profile().Money(), 321);
    EXPECT_FALSE(std::filesystem::exists(SavePath().string() + ".tmp"));
}

}  // namespace
