/*
 * Tests the balance sweep from its command line to its finished page: parsing the options, merging
 * session files into balance.json and balance.html, and running sessions as separate processes.
 * The merge learns player and day from the file names, since the reports themselves carry neither,
 * so SessionFile's hand-made reports can exercise it without any play. The tests that start the
 * game are built only when OVERCITY_BINARY is defined.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "apps/runner/BalanceRun.h"
#include "apps/runner/RunnerOptions.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using oc::test::ReadText;
using oc::test::TempDir;
using oc::test::WriteText;

// Puts a program name in front, because the parser takes arguments laid out as main's argc and
// argv. The list is taken by value, so the caller's own is unchanged and bad[0] still names the
// option.
overcity::ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "overcity");
    return overcity::ParseRunnerOptions(static_cast<int>(args.size()), args.data());
}

TEST(BalanceOptionsTest, ReadsTheBalanceAndPlayOptions) {
    auto r = Parse({"--headless", "--sessions", "100", "--jobs", "8", "--days", "5", "--out", "b", "--seconds", "600",
                    "--watch", "0.5", "--strict", "--day", "2027-02-01"});
    ASSERT_TRUE(r.options) << r.message;
    EXPECT_EQ(r.options->sessions, 100);
    EXPECT_EQ(r.options->jobs, 8);
    EXPECT_EQ(r.options->days, 5);
    EXPECT_EQ(r.options->out, "b");
    EXPECT_DOUBLE_EQ(r.options->watch, 0.5);
    EXPECT_TRUE(r.options->strict);
    EXPECT_EQ(r.options->day, "2027-02-01");
    EXPECT_EQ(Parse({"--headless"}).options->autopilot, "play") << "play is the default";
    // One bad value of each kind: zero, negative, not a number, above the range, and a date the
    // calendar lacks (February 2027 has 28 days).
    for (const auto& bad : std::vector<std::vector<const char*>>{
             {"--sessions", "0"}, {"--jobs", "-1"}, {"--days", "x"}, {"--watch", "1.5"}, {"--day", "2027-02-30"}}) {
        auto b = Parse(bad);
        EXPECT_FALSE(b.options) << bad[0];
        EXPECT_EQ(b.exitCode, 2) << bad[0];
    }
}

// A session file as a session's report writes it.
std::string SessionFile(double seconds, int missionReward, int shop, int deaths, int completed, int started,
                        double firstPurchase, int unlocks, int interstitials) {
    nlohmann::ordered_json j;
    j["gameSeconds"] = seconds;
    j["ledger"]["money"] = {{"earned", {{"mission_reward", missionReward}}}, {"spent", {{"shop", shop}}}};
    j["ledger"]["gems"] = {{"earned", {{"pickup", 3}}}, {"spent", nlohmann::ordered_json::object()}};
    // failed stays 0 even where started exceeds completed, so the expected success of 4/6 can only
    // come from dividing by started.
    j["activity"]["missionsByLine"]["RaceEast"] = {{"started", started}, {"completed", completed}, {"failed", 0}};
    j["activity"]["missionsByCategory"]["Race"] = {{"started", started}, {"completed", completed}, {"failed", 0}};
    j["activity"]["deathsByCause"] = {{"Enemy", deaths}};
    // An explicit object is written as {} when there are no unlocks; an untouched value would be
    // written as null.
    j["activity"]["unlocks"] = nlohmann::ordered_json::object();
    for (int i = 0; i < unlocks; ++i) j["activity"]["unlocks"][fmt::format("Char0{}", i + 1)] = 1;
    // A negative time means no purchase: the first player's -1 on day one gives way to the 600 of
    // day two.
    j["activity"]["firstPurchaseAt"] = firstPurchase;
    j["ads"]["interstitial"] = {{"inter_end_mission", interstitials}};
    j["invariantBreaks"] = 0;
    return j.dump(2);
}

TEST(BalanceMergeTest, SumsTheSessionFilesOfAFolderPerGameHour) {
    TempDir dir;
    fs::create_directories(dir / "sessions");
    // Two players: one over two days, one for a day; half an hour each.
    WriteText(dir / "sessions" / overcity::BalanceSessionFile(0, 0), SessionFile(1800, 3000, 300, 1, 2, 3, -1, 0, 2));
    WriteText(dir / "sessions" / overcity::BalanceSessionFile(0, 1), SessionFile(1800, 1000, 0, 1, 1, 1, 600, 1, 1));
    WriteText(dir / "sessions" / overcity::BalanceSessionFile(1, 0), SessionFile(1800, 2000, 0, 0, 1, 2, 100, 2, 0));
    // The name speaks of a third player, yet the file adds only to unreadableSessions, not to
    // sessions or players.
    WriteText(dir / "sessions" / "session-p0002-d00.json", "{ half written");  // a crashed session
    std::string error;
    nlohmann::ordered_json b;
    ASSERT_TRUE(overcity::MergeBalance(dir.path(), error, &b)) << error;
    EXPECT_EQ(b["sessions"], 3);
    EXPECT_EQ(b["unreadableSessions"], 1);
    EXPECT_EQ(b["players"], 2);
    // 3 x 1800 s = 5400 s = 1.5 h, the divisor of every rate below; the shop's 300 becomes 200 per
    // hour.
    EXPECT_DOUBLE_EQ(b["gameHours"].get<double>(), 1.5);
    EXPECT_DOUBLE_EQ(b["money"]["earnedPerHour"]["mission_reward"].get<double>(), 6000 / 1.5);
    EXPECT_DOUBLE_EQ(b["money"]["spentPerHour"]["shop"].get<double>(), 200);
    EXPECT_DOUBLE_EQ(b["missionsByLine"]["RaceEast"]["success"].get<double>(), 4.0 / 6.0);
    EXPECT_DOUBLE_EQ(b["deathsPerHour"]["Enemy"].get<double>(), 2 / 1.5);
    EXPECT_DOUBLE_EQ(b["interstitialsPerHour"]["inter_end_mission"].get<double>(), 2);
    // Unlocks owned by day: day 1 both players (0 and 2), day 2 the first (1).
    EXPECT_DOUBLE_EQ(b["unlocksByDay"][0]["meanUnlocks"].get<double>(), 1.0);
    // Only one player has a second day, so the mean is 1 / 1; dividing by both players would give
    // 0.5.
    EXPECT_DOUBLE_EQ(b["unlocksByDay"][1]["meanUnlocks"].get<double>(), 1.0);
    // The first player bought 600 s into its second day, after 1800 s of the first.
    EXPECT_EQ(b["firstPurchase"]["players"], 2);
    // Of the two times, 100 and 2400, the upper one is the median, not their mean of 1250.
    EXPECT_DOUBLE_EQ(b["firstPurchase"]["medianSeconds"].get<double>(), 2400);
    EXPECT_EQ(nlohmann::json::parse(ReadText(dir / "balance.json"))["sessions"], 3);
    const std::string page = ReadText(dir / "balance.html");
    EXPECT_NE(page.find("<svg"), std::string::npos);
    EXPECT_NE(page.find("RaceEast"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos) << "readable offline, no script";
    EXPECT_EQ(page.find("http://"), page.find("http://www.w3.org")) << "no link but the SVG namespace";

    TempDir empty;
    EXPECT_FALSE(overcity::MergeBalance(empty.path(), error));
    EXPECT_NE(error.find("no session files"), std::string::npos) << error;
}

#ifdef OVERCITY_BINARY
// The sessions of a sweep larger than one machine go through GNU parallel (here on this
// machine alone), each writing its file, and the merge makes one page of them.
TEST(BalanceMergeTest, SessionsRunThroughGnuParallelMerge) {
    if (std::system("parallel --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "GNU parallel is not installed";
    TempDir dir;
    // fmt turns each doubled brace pair into the {} that parallel replaces with 1 and then 2,
    // giving every job its own seed, data folder and report name. The && chain lets the merge
    // start only after all jobs have succeeded.
    const std::string cmd = fmt::format(
        "cd '{0}' && mkdir -p sessions && parallel --will-cite -j 2 "
        "'{1}' --headless --seconds 20 --seed {{}} --autopilot walk --day 2027-01-04 "
        "--data-dir players/p{{}} --report sessions/session-p000{{}}-d00.json ::: 1 2 >/dev/null 2>&1 && "
        "'{1}' --merge . >/dev/null",
        dir.path().string(), OVERCITY_BINARY);
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const auto b = nlohmann::json::parse(ReadText(dir / "balance.json"));
    EXPECT_EQ(b["sessions"], 2);
    EXPECT_EQ(b["players"], 2);
    // Two sessions of 20 s make 40 s of play; the tolerance of 0.001 h allows 3.6 s either way.
    EXPECT_NEAR(b["gameHours"].get<double>(), 40.0 / 3600, 1e-3);
}

TEST(BalanceRunTest, ReturningPlayersPlayOneSessionADayInParallelProcesses) {
    TempDir dir;
    overcity::RunnerOptions o;
    o.headless = true;
    o.seconds = 15;
    o.autopilot = "walk";
    o.contentDir = OVERCITY_CONTENT_DIR;
    // The total over all players, not a number for each: three sessions over two days need two
    // players, the second of whom plays only the first day.
    o.sessions = 3;
    o.days = 2;
    o.jobs = 2;
    o.out = dir / "out";
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(overcity::RunBalance(o, out, stderr, OVERCITY_BINARY), 0);
    std::fclose(out);
    for (const char* f : {"session-p0000-d00.json", "session-p0000-d01.json", "session-p0001-d00.json"})
        EXPECT_TRUE(fs::exists(dir / "out/sessions" / f)) << f;
    EXPECT_FALSE(fs::exists(dir / "out/sessions/session-p0001-d01.json")) << "three sessions, not four";
    // The returning player's second day: the reward calendar moved on a day.
    const auto prefs = nlohmann::json::parse(ReadText(dir / "out/players/p0000/prefs.json"));
    // The player's folder carries no day in its name, so the preferences read here are those left
    // by the last session played in it.
    EXPECT_EQ(prefs.dump().find("2027-01-05") != std::string::npos, true) << prefs.dump();
    const auto b = nlohmann::json::parse(ReadText(dir / "out/balance.json"));
    EXPECT_EQ(b["sessions"], 3);
    EXPECT_EQ(b["players"], 2);
    EXPECT_EQ(b["failedSessions"], 0);
    EXPECT_TRUE(fs::exists(dir / "out/balance.html"));
}
#endif

}  // namespace
