#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "apps/runner/HeadlessRunner.h"
#include "support/TempDir.h"

namespace {

using oc::test::ReadText;
using oc::test::TempDir;

overcity::RunnerOptions PlaySession(const std::filesystem::path& data, double seconds, std::uint32_t seed) {
    overcity::RunnerOptions o;
    o.headless = true;
    o.seconds = seconds;
    o.fps = 30;
    o.seed = seed;
    o.dataDir = data;
    o.contentDir = OVERCITY_CONTENT_DIR;
    o.autopilot = "play";
    o.day = "2027-01-04";
    return o;
}

int Play(const overcity::RunnerOptions& o, overcity::SessionReport& report) {
    std::FILE* out = std::tmpfile();
    const int status = overcity::RunHeadless(o, {}, out, stderr, &report);
    std::fclose(out);
    return status;
}

long long Earned(const overcity::SessionReport& r, const char* currency, const char* cause) {
    const auto& e = r.ledger[currency]["earned"];
    return e.contains(cause) ? e[cause].get<long long>() : 0;
}

// Three minutes of the play autopilot on a fresh profile: through the menu (the daily reward
// claimed) into the City, missions taken from the quest button and finished, and every coin
// accounted for. About 10 s in Debug.
TEST(PlaySessionTest, AFreshPlayerClaimsTheDailyRewardAndFinishesAMission) {
    TempDir dir;
    overcity::SessionReport r;
    ASSERT_EQ(Play(PlaySession(dir / "data", 180, 1), r), 0);
    EXPECT_NEAR(r.gameSeconds, 180, 0.1) << "the session ran its time";
    EXPECT_GT(Earned(r, "money", "daily_reward"), 0) << "claimed in the menu";
    int completed = 0;
    for (const auto& [category, c] : r.activity["missionsByCategory"].items()) completed += c["completed"].get<int>();
    EXPECT_GE(completed, 1);
    EXPECT_TRUE(r.ledger["balanced"].get<bool>());
    EXPECT_EQ(r.invariants["byKind"].value("ledger", 0), 0) << "every change of money and gems has a cause";
    EXPECT_NE(ReadText(dir / "data/ledger.jsonl").find("\"cause\":\"mission_reward\""), std::string::npos);
}

// The whole game in fifteen minutes: a mission of every category, a trip through the travel
// gate to the Harbour and back, a purchase, the daily reward, and no broken invariant. The
// player returns with savings (a gate costs more gems than a first quarter of an hour pays),
// and comes back on a new day. About a minute in Debug; skipped under the sanitizers.
TEST(PlaySessionTest, FifteenMinutesPlayTheWholeGame) {
#ifdef OVERCITY_SANITIZED
    GTEST_SKIP() << "too long under the sanitizers";
#endif
    TempDir dir;
    oc::test::WriteText(dir / "data/Save/save", R"({"health": 100.0, "money": 3000, "gem": 1200})");
    overcity::SessionReport r;
    auto o = PlaySession(dir / "data", 900, 1);
    ASSERT_EQ(Play(o, r), 0);
    EXPECT_NEAR(r.gameSeconds, 900, 0.1);
    for (const char* category : {"Race", "Heist", "Fight", "Boss"}) {
        const auto& c = r.activity["missionsByCategory"];
        EXPECT_TRUE(c.contains(category) && c[category]["completed"].get<int>() >= 1) << category;
    }
    EXPECT_GT(Earned(r, "money", "daily_reward"), 0);
    const auto& spent = r.ledger["money"]["spent"];
    EXPECT_TRUE(spent.contains("shop") || r.ledger["gems"]["spent"].contains("unlock")) << "bought something";
    EXPECT_TRUE(r.ledger["gems"]["spent"].contains("travel")) << "paid the gate";
    const auto maps = r.activity["maps"].get<std::vector<std::string>>();
    const auto harbour = std::find(maps.begin(), maps.end(), "Harbour");
    EXPECT_NE(harbour, maps.end()) << "played in the second map";
    EXPECT_NE(std::find(harbour, maps.end(), "City"), maps.end()) << "and came back";
    EXPECT_EQ(r.invariantBreaks, 0) << (r.invariantLines.empty() ? "" : r.invariantLines.front());
}

}  // namespace
