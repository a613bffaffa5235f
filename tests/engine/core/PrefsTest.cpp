#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/io/AtomicFile.h"
#include "support/TempDir.h"

namespace {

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
        oc::Engine engine(DataDir(dir));
        auto& p = engine.prefs();
        p.SetInt("music", 0);
        p.SetFloat("volume", 0.5f);
        p.SetString("GemDate", "2026-12-23");
        p.SetInt("gone", 1);
        p.DeleteKey("gone");
        engine.Step(0.01);  // written at the end of the frame
        EXPECT_FALSE(p.dirty());
    }
    oc::Engine engine(DataDir(dir));
    auto& p = engine.prefs();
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
        oc::AtomicFileTesting::CrashNextWriteBeforeRename();
        EXPECT_FALSE(p.Save());
    }
    EXPECT_EQ(ReadText(file), before);
    oc::Prefs reread(file);
    EXPECT_EQ(reread.GetInt("level"), 1);
}

TEST(PrefsTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    TempDir dir;
    for (const std::string bad : {"{not json", "[1, 2]", ""}) {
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

}  // namespace
