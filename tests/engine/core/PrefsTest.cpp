/*
 * Exercises the preference store, mostly through an engine given a temporary data directory and in
 * the crash test through oc::Prefs directly. Several tests share one pattern: an inner scope
 * writes and closes, then a second instance on the same directory reads prefs.json back, so the
 * check covers the file and not just memory. Damaged, oversized and out-of-range files are planted
 * before the engine is built. A pending change is written by Engine::Step, while Save writes at
 * once and returns whether it worked.
 */
#include <climits>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/io/AtomicFile.h"
#include "support/TempDir.h"

namespace {

// Two engines built from the same directory share one prefs.json, which is how the tests imitate a
// restart.
oc::EngineConfig DataDir(const oc::test::TempDir& dir) {
    oc::EngineConfig c;
    c.dataDir = dir.path();
    return c;
}

using oc::test::ReadText;
using oc::test::TempDir;
using oc::test::WriteText;

TEST(PrefsTest, TypedValuesSurviveARestart) {
    TempDir dir;
    {
        // This engine must be gone before the second one is built, so that the values read below
        // can come only from the file.
        oc::Engine engine(DataDir(dir));
        auto& p = engine.prefs();
        p.SetInt("music", 0);
        p.SetFloat("volume", 0.5f);
        p.SetString("GemDate", "2026-12-23");
        // Set and erased before the first step; the HasKey check after the restart shows that the
        // file does not bring the key back.
        p.SetInt("gone", 1);
        p.DeleteKey("gone");
        engine.Step(0.01);  // written at the end of the frame
        EXPECT_FALSE(p.dirty());
    }
    oc::Engine engine(DataDir(dir));
    auto& p = engine.prefs();
    // The default passed here is 1, so a stored 0 can be told from a missing key.
    EXPECT_EQ(p.GetInt("music", 1), 0);
    EXPECT_FLOAT_EQ(p.GetFloat("volume"), 0.5f);
    EXPECT_EQ(p.GetString("GemDate"), "2026-12-23");
    EXPECT_FALSE(p.HasKey("gone"));
    EXPECT_EQ(p.GetInt("GemDate", 7), 7) << "a key of another type reads as the default";
    EXPECT_EQ(p.GetInt("missing", 3), 3);
}

TEST(PrefsTest, ACrashInTheMiddleOfAWriteLeavesTheOldFile) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    {
        oc::Prefs p(file);
        p.SetInt("level", 1);
        ASSERT_TRUE(p.Save());
    }
    const std::string before = ReadText(file);
    {
        oc::Prefs p(file);
        p.SetInt("level", 2);
        // Set after the first Save has succeeded, so it hits the second write. That write stops
        // before the rename, and prefs.json must keep its old bytes with level 1.
        oc::AtomicFileTesting::CrashNextWriteBeforeRename();
        EXPECT_FALSE(p.Save());
    }
    EXPECT_EQ(ReadText(file), before);
    oc::Prefs reread(file);
    EXPECT_EQ(reread.GetInt("level"), 1);
}

TEST(PrefsTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    TempDir dir;
    // A syntax error, valid JSON whose root is an array and not an object, and an empty file.
    for (const std::string bad : {"{not json", "[1, 2]", ""}) {
        // Replaces the file that the previous pass left with the key fresh in it. The .bad file is
        // replaced in each pass too, as it must equal the newest text.
        WriteText(dir / "prefs.json", bad);
        oc::Engine engine(DataDir(dir));
        EXPECT_EQ(engine.prefs().size(), 0u);
        EXPECT_EQ(ReadText(dir / "prefs.json.bad"), bad);
        EXPECT_TRUE(engine.log().Contains("kept aside")) << bad;
        engine.prefs().SetInt("fresh", 1);
        engine.Step(0.01);
        EXPECT_TRUE(ReadText(dir / "prefs.json").find("fresh") != std::string::npos);
    }
}

TEST(PrefsTest, HostileFilesAreKeptAsideAndTheGameStartsFromDefaults) {
    // Deep, huge or wide files would crash or hang the parser; none of them is a file the
    // game writes.
    TempDir dir;
    std::string wide = "{";
    // Each entry ends with a comma, so the extra end key is needed to close the object properly.
    // It then has 40001 keys.
    for (int i = 0; i < 40000; ++i) wide += fmt::format("\"k{}\": {},", i, i);
    wide += "\"end\": 0}";
    // In order: arrays nested 100000 deep, one string of 2u << 20 = 2097152 characters, and the
    // object with 40001 keys. All three are well-formed JSON, so a syntax check alone would not
    // turn them away.
    const std::string cases[] = {
        "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
        "{\"pad\": \"" + std::string(2u << 20, 'x') + "\"}",
        wide,
    };
    for (const auto& bad : cases) {
        WriteText(dir / "prefs.json", bad);
        oc::Engine engine(DataDir(dir));
        EXPECT_EQ(engine.prefs().size(), 0u);
        EXPECT_EQ(engine.log().Count("kept aside"), 1);
        EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json.bad"));
    }
}

TEST(PrefsTest, NumbersBeyondTheirRangeAreHeldAtItsLimitsAndNeverWrittenAsNull) {
    TempDir dir;
    // Three integers outside the range of a 32-bit int and two numbers beyond the largest float,
    // about 3.4e38. Together they give the five log entries counted below.
    WriteText(dir / "prefs.json",
              R"({"big": 99999999999, "huge": 18446744073709551615, "small": -99999999999, "far": 1e39, "nfar": -1e39})");
    {
        oc::Engine engine(DataDir(dir));
        auto& p = engine.prefs();
        EXPECT_EQ(p.GetInt("big"), INT_MAX);
        EXPECT_EQ(p.GetInt("huge"), INT_MAX);
        EXPECT_EQ(p.GetInt("small"), INT_MIN);
        EXPECT_EQ(p.GetFloat("far"), std::numeric_limits<float>::max());
        EXPECT_EQ(p.GetFloat("nfar"), -std::numeric_limits<float>::max());
        EXPECT_EQ(engine.log().Count("beyond the range"), 5);
        // JSON has no number for infinity or NaN, so neither may reach the file as it is. Infinity
        // comes back as the largest float, while setting NaN leaves the earlier 1.5 in place.
        p.SetFloat("inf", std::numeric_limits<float>::infinity());
        p.SetFloat("nan", 1.5f);
        p.SetFloat("nan", std::nanf(""));
        EXPECT_EQ(p.GetFloat("nan"), 1.5f) << "NaN is refused";
        ASSERT_TRUE(p.Save());
    }
    EXPECT_EQ(ReadText(dir / "prefs.json").find("null"), std::string::npos) << ReadText(dir / "prefs.json");
    oc::Engine engine(DataDir(dir));
    EXPECT_EQ(engine.prefs().GetFloat("far"), std::numeric_limits<float>::max());
    EXPECT_EQ(engine.prefs().GetFloat("inf"), std::numeric_limits<float>::max());
}

TEST(PrefsTest, AFailingWriteIsSaidOnceAndRetriedWithAGrowingPause) {
    TempDir dir;
    oc::Engine engine(DataDir(dir));
    // A directory where the file should be: every write fails, as on a full disk.
    std::filesystem::create_directories(dir / "prefs.json");
    engine.prefs().SetInt("a", 1);
    // 7200 steps of 1/60 s are two minutes, in which the value is set 120 times, yet the failure
    // may be logged only once.
    for (int frame = 0; frame < 120 * 60; ++frame) {
        engine.Step(1.0 / 60);
        if (frame % 60 == 0) engine.prefs().SetInt("a", frame);  // something changes every second
    }
    EXPECT_EQ(engine.log().Count("preferences not saved"), 1);
    EXPECT_TRUE(engine.prefs().failing());
    EXPECT_TRUE(engine.prefs().dirty()) << "the values stay in memory";
    // The disk has room again: the next try writes, and says so once.
    std::filesystem::remove(dir / "prefs.json");
    // Just over a minute has to be enough to reach the next try, so this test depends on the pause
    // not growing past that.
    engine.Run(61, 1.0 / 60);
    EXPECT_FALSE(engine.prefs().dirty());
    EXPECT_EQ(engine.log().Count("preferences saved again"), 1);
    EXPECT_NE(ReadText(dir / "prefs.json").find("\"a\""), std::string::npos);
}

TEST(PrefsTest, TheTemporaryFileOfAnInterruptedWriteIsRemovedAtStart) {
    TempDir dir;
    WriteText(dir / "prefs.json", R"({"a": 1})");
    // The leftover holds another value and is cut off; reading 1 shows that the finished file is
    // the one used.
    WriteText(dir / "prefs.json.tmp", R"({"a": 2, "torn)");
    oc::Engine engine(DataDir(dir));
    EXPECT_EQ(engine.prefs().GetInt("a"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));
}

}  // namespace
