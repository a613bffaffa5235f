#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/TempDir.h"

namespace {

using oc::test::TempDir;

oc::EngineConfig DataDir(const TempDir& dir) {
    oc::EngineConfig c;
    c.dataDir = dir.path();
    return c;
}

// Keys live in storage made with the store; more of them, and longer, than it holds go on
// to the heap, erased ones leave room for new ones, and all of them read back after a restart.
TEST(PrefsTest, ManyLongKeysBeyondTheKeptStorageSurviveARestart) {
    TempDir dir;
    std::vector<std::string> keys;
    for (int i = 0; i < 700; ++i) keys.push_back(fmt::format("QUEST_{}_COMPLETED_IN_THE_CITY_WITH_A_LONG_NAME", i));
    auto key = [&keys](int i) -> const std::string& { return keys[static_cast<std::size_t>(i)]; };
    {
        oc::Engine engine(DataDir(dir));
        auto& p = engine.prefs();
        for (int i = 0; i < 600; ++i) p.SetInt(key(i), i);
        for (int i = 0; i < 600; i += 3) p.DeleteKey(key(i));
        for (int i = 600; i < 700; ++i) p.SetString(key(i), key(i));
        engine.Step(0.01);
    }
    oc::Engine engine(DataDir(dir));
    auto& p = engine.prefs();
    EXPECT_EQ(p.size(), 500u);
    for (int i = 0; i < 600; ++i) EXPECT_EQ(p.GetInt(key(i), -1), i % 3 ? i : -1) << i;
    for (int i = 600; i < 700; ++i) EXPECT_EQ(p.GetString(key(i)), key(i)) << i;
}

}  // namespace
