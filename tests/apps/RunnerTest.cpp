/*
 * Tests the headless runner at three levels: reading the command line, running a session, and
 * working out the figures of its report. The parsing tests pass an argument list through one
 * helper and look at the options, the message and the exit code. The session tests fill the
 * options by hand, work in a temporary folder, and watch the run through hooks and captured
 * streams. The report tests start no session: they put numbers into a report or a histogram and
 * check what comes out.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/runner/FrameCostHistogram.h"
#include "apps/runner/HeadlessRunner.h"
#include "apps/runner/RunnerOptions.h"
#include "support/TempDir.h"

namespace {

using overcity::ParseRunnerOptions;

// The parser takes a whole argv, so a program name goes in front of the options. The vector is
// taken by value, which keeps that insertion out of the caller's list. No null pointer follows the
// last entry: the count alone marks the end.
overcity::ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "overcity");
    return ParseRunnerOptions(static_cast<int>(args.size()), args.data());
}

TEST(RunnerOptionsTest, ReadsEveryOption) {
    auto r = Parse({"--headless", "--seconds", "12", "--seed", "9", "--fps", "50", "--data-dir", "/tmp/x",
                    "--ads", "fill=0.25,watch=off,network=off", "--autopilot", "idle", "--report", "r.json",
                    "--skip-arrival"});
    // An assertion, as the next line dereferences the options, which are empty after a refused
    // parse.
    ASSERT_TRUE(r.options) << r.message;
    const auto& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.seconds, 12);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_DOUBLE_EQ(o.fps, 50);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_FLOAT_EQ(o.ads.fill, 0.25f);
    EXPECT_FALSE(o.ads.watch);
    EXPECT_FALSE(o.ads.network);
    EXPECT_EQ(o.autopilot, "idle");
    EXPECT_EQ(o.report, "r.json");
    EXPECT_TRUE(o.skipArrival);
}

TEST(RunnerOptionsTest, BadArgumentsAreAClearMessageAndStatusTwo) {
    // Each row is a command line of its own. An option has several rows where it can fail in
    // several ways: --ads is refused for a fill of 2, for a switch that is neither on nor off, and
    // for an unknown key.
    const std::vector<std::vector<const char*>> bad = {
        {"--seconds", "-3"},         {"--seconds", "abc"},           {"--autopilot", "fly"},
        {"--ads", "fill=2"},         {"--ads", "watch=maybe"},       {"--ads", "colour=red"},
        {"--no-such-option"},        {"--remote-config", "/nonexistent/remote.json"},
        {"--fps", "0"},
        // A frame count that does not fit: no longer an abort (1e9) or an empty session.
        {"--seconds", "1e9"},        {"--seconds", "inf"},           {"--seconds", "1e300"},
        {"--fps", "1e300"},          {"--seconds", "nan"},
        // An empty folder is not the default one (a real save lives there).
        {"--data-dir", ""},
        // An output that cannot be written is found before the session, not after it.
        {"--report", "/tmp"},
    };
    for (const auto& args : bad) {
        auto r = Parse(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_NE(r.message.find("overcity:"), std::string::npos) << r.message;
    }
    // Below a file no folder can be made; a folder that is only missing is made.
    oc::test::TempDir dir;
    // A regular file stands where a folder would be needed, so creating the folder fails whatever
    // rights the user running the tests has.
    oc::test::WriteText(dir / "file", "x");
    const std::string belowFile = (dir / "file" / "report.json").string();
    for (const char* option : {"--report", "--screenshot"}) {
        auto r = Parse({option, belowFile.c_str()});
        EXPECT_FALSE(r.options) << option;
        EXPECT_EQ(r.exitCode, 2) << option;
        EXPECT_NE(r.message.find("cannot be created"), std::string::npos) << r.message;
    }
    // The "data" folder does not exist yet, so the parse has to make it. Trying whether the report
    // can be written must not leave an empty report there.
    const std::string inNewFolder = (dir / "data" / "report.json").string();
    EXPECT_TRUE(Parse({"--report", inNewFolder.c_str()}).options);
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "report.json")) << "no file is left behind";

    // Help gives no options either, but with status 0: a caller tells it from an error by the exit
    // code, not by the missing options.
    auto help = Parse({"--help"});
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.message.find("--headless"), std::string::npos);
}

TEST(RunnerOptionsTest, TheArgumentsAloneAreReadWithoutLookingAtAnyPath) {
    // The command-line fuzzer reads any arguments: reading them makes no folder, and paths
    // are checked only by the full parse.
    oc::test::TempDir dir;
    // Neither path exists: "new" is a folder not yet made, and none.json is a file to be read.
    // Both strings have names because args keeps pointers into them.
    const std::string report = (dir / "new" / "report.json").string(), missing = (dir / "none.json").string();
    std::vector<const char*> args = {"overcity", "--report", report.c_str(), "--remote-config", missing.c_str()};
    auto r = overcity::ParseRunnerArguments(static_cast<int>(args.size()), args.data());
    ASSERT_TRUE(r.options) << r.message;
    EXPECT_EQ(r.options->report, report);
    // This has to be checked before the full parse below, which may create the report's folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "new"));
    // The same arguments again, now with the paths looked at: the missing remote file turns an
    // accepted command line into status 2.
    auto full = ParseRunnerOptions(static_cast<int>(args.size()), args.data());
    EXPECT_FALSE(full.options);
    EXPECT_EQ(full.exitCode, 2);
    EXPECT_NE(full.message.find("--remote-config"), std::string::npos) << full.message;
}

TEST(HeadlessRunnerTest, RunsForTheGameSecondsAndWritesTheReport) {
    oc::test::TempDir dir;
    overcity::RunnerOptions o;
    o.headless = true;
    o.seconds = 2;
    o.fps = 20;
    o.dataDir = dir / "data";
    o.contentDir = OVERCITY_CONTENT_DIR;
    o.report = dir / "report.json";
    int frames = 0;
    overcity::SessionHooks hooks;
    hooks.beforeFrame = [&](oc::Engine&) { ++frames; };
    // The 42 is looked for in the written file below, which holds only if this hook runs before
    // the report is saved.
    hooks.fillReport = [](oc::Engine&, overcity::SessionReport& r) { r.money = 42; };
    std::FILE* out = std::tmpfile();
    overcity::SessionReport report;
    ASSERT_EQ(overcity::RunHeadless(o, hooks, out, stderr, &report), 0);
    std::fclose(out);
    // 2 seconds at 20 frames a second are 40 frames, and the hook must have been called once for
    // each.
    EXPECT_EQ(report.frames, 40);
    EXPECT_EQ(frames, 40);
    EXPECT_NEAR(report.gameSeconds, 2.0, 1e-6);
    EXPECT_LE(report.frameP50, report.frameP99);
    std::ifstream in(o.report);
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["frames"], 40);
    EXPECT_EQ(j["money"], 42);
}

TEST(HeadlessRunnerTest, AnUnknownStartSceneIsStatusTwoBeforeAnyFrame) {
    oc::test::TempDir dir;
    overcity::RunnerOptions o;
    o.headless = true;
    o.seconds = 2;
    o.dataDir = dir / "data";
    o.contentDir = OVERCITY_CONTENT_DIR;
    o.startScene = "NoSuchScene";
    int frames = 0;
    overcity::SessionHooks hooks;
    hooks.beforeFrame = [&](oc::Engine&) { ++frames; };
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(overcity::RunHeadless(o, hooks, stdout, err), 2);
    // Back to the start to read what the runner wrote. C also requires a repositioning between
    // writing to a stream and reading from it.
    std::rewind(err);
    char buf[512] = {};
    // One byte fewer than the buffer holds: the last one keeps its zero, so the text is terminated
    // even if the message fills the rest.
    std::fread(buf, 1, sizeof buf - 1, err);
    std::fclose(err);
    EXPECT_NE(std::string(buf).find("\"NoSuchScene\" is not a scene"), std::string::npos) << buf;
    EXPECT_EQ(frames, 0);
}

TEST(SessionReportTest, AdImpressionsAreTheirOwnSectionByFormat) {
    overcity::SessionReport r;
    EXPECT_EQ(r.ToText().find("  ads "), std::string::npos) << "no line without impressions";
    // Three formats count by unit name, while app-open is a plain number. It is left at 0 here and
    // must still appear, as 0 in the JSON and as x0 in the text, once another format has
    // impressions.
    r.ads.banner["banner-unit"] = 12;
    r.ads.interstitial["inter_ingame"] = 1;
    r.ads.rewarded["video_revive"] = 2;
    const auto j = r.ToJson();
    EXPECT_EQ(j["ads"]["banner"]["banner-unit"], 12);
    EXPECT_EQ(j["ads"]["interstitial"]["inter_ingame"], 1);
    EXPECT_EQ(j["ads"]["rewarded"]["video_revive"], 2);
    EXPECT_EQ(j["ads"]["appOpen"], 0);
    EXPECT_NE(r.ToText().find("ads         banner banner-unit x12; interstitial inter_ingame x1; rewarded video_revive x2; app-open x0"),
              std::string::npos)
        << r.ToText();
}

TEST(HeadlessRunnerTest, AnUnusableDataDirectoryIsStatusTwo) {
    oc::test::TempDir dir;
    oc::test::WriteText(dir / "file", "x");
    overcity::RunnerOptions o;
    // The folder would lie below a regular file, so it cannot be made and the run must refuse it
    // with a message.
    o.dataDir = dir / "file" / "below-a-file";
    o.contentDir = OVERCITY_CONTENT_DIR;
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(overcity::RunHeadless(o, {}, stdout, err), 2);
    std::rewind(err);
    char buf[512] = {};
    std::fread(buf, 1, sizeof buf - 1, err);
    std::fclose(err);
    EXPECT_NE(std::string(buf).find("cannot be created"), std::string::npos) << buf;
}

TEST(SessionReportTest, FrameCostsPastTheExactOnesAreBinnedInBoundedMemoryWithinHalfAPercent) {
    // A ten-hour soak's million frames; the same ranks from the exact list and from the bins.
    overcity::FrameCostHistogram h;
    std::vector<double> all;
    for (int i = 0; i < 1000000; ++i) {
        // 7919 shares no factor with 1000, so each run of 1000 frames takes every remainder once,
        // in scattered order: i = 0 costs 0.1 ms, i = 1 gives 919 and costs 92 ms. The product
        // reaches about 7.9e9, too much for a 32-bit int, hence the cast.
        const double cost = 1e-4 * (1 + (static_cast<long long>(i) * 7919 % 1000));  // 0.1 ms to 100 ms
        h.Add(cost);
        all.push_back(cost);
    }
    // Shows that the bins are in use; otherwise the comparison below would set one exact list
    // against another.
    EXPECT_FALSE(h.exact());
    overcity::SessionReport binned, listed;
    binned.SetFrameCosts(h);
    listed.SetFrameCosts(all);
    for (auto [b, l] : {std::pair{binned.frameP50, listed.frameP50}, {binned.frameP90, listed.frameP90},
                        {binned.frameP99, listed.frameP99}, {binned.frameMax, listed.frameMax}}) {
        // A binned figure may lie above the exact one but not below it. For a median of 50 ms the
        // bins may answer up to 50.3 ms.
        EXPECT_GE(b, l);
        EXPECT_LE(b, l * 1.006);
    }
}

TEST(SessionReportTest, PercentilesByNearestRank) {
    overcity::SessionReport r;
    std::vector<double> costs;
    // Costs go in from the largest to the smallest, so a percentile that relied on the order of
    // arrival would be wrong. They are in seconds and the report is in milliseconds: 0.09 becomes
    // 90.
    for (int i = 100; i >= 1; --i) costs.push_back(i / 1000.0);
    r.SetFrameCosts(costs);
    overcity::FrameCostHistogram h;
    for (double c : costs) h.Add(c);
    overcity::SessionReport fromHistogram;
    fromHistogram.SetFrameCosts(h);
    EXPECT_DOUBLE_EQ(fromHistogram.frameP90, 90) << "exact while few";
    // Of 100 values from 1 to 100 ms, the nearest rank for P50 is the 50th smallest, which is
    // exactly 50. Interpolating between neighbours could give a value that no frame had.
    EXPECT_DOUBLE_EQ(r.frameP50, 50);
    EXPECT_DOUBLE_EQ(r.frameP90, 90);
    EXPECT_DOUBLE_EQ(r.frameP99, 99);
    EXPECT_DOUBLE_EQ(r.frameMax, 100);
}

}  // namespace
