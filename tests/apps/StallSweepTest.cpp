// Sessions of the game's own start-up and City, played by the autopilot the way a new and a
// returning player would, must never lock up: every one reaches its game time, exit 0.
//
// Cost (measured, see the hand-over note): each case runs a fresh and a returning session.
// The sanitizer build runs the shorter sweep.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>

#include "apps/runner/HeadlessRunner.h"
#include "support/TempDir.h"

namespace {

#ifdef OVERCITY_SANITIZE_BUILD
constexpr double kSeconds = 120;
#else
constexpr double kSeconds = 300;
#endif

class StallSweepTest : public ::testing::TestWithParam<std::tuple<int, const char*>> {};

TEST_P(StallSweepTest, FreshAndReturningSessionsReachTheirGameTime) {
    const auto [seed, mode] = GetParam();
    oc::test::TempDir dir;
    overcity::RunnerOptions o;
    o.headless = true;
    o.seconds = kSeconds;
    o.fps = 30;
    o.seed = static_cast<std::uint32_t>(seed);
    o.autopilot = mode;
    o.dataDir = dir / "data";
    o.contentDir = OVERCITY_CONTENT_DIR;
    for (const char* run : {"fresh", "returning"}) {
        overcity::SessionReport report;
        std::FILE* out = std::tmpfile();
        const int status = overcity::RunHeadless(o, {}, out, stderr, &report);
        std::fclose(out);
        EXPECT_EQ(status, 0) << run << ": " << report.stallReason;
        EXPECT_FALSE(report.stalled) << run;
        EXPECT_GE(report.gameSeconds, kSeconds - 1e-6) << run;
    }
}

std::string Name(const ::testing::TestParamInfo<std::tuple<int, const char*>>& info) {
    return std::string(std::get<1>(info.param)) + "Seed" + std::to_string(std::get<0>(info.param));
}

#ifdef OVERCITY_SANITIZE_BUILD
INSTANTIATE_TEST_SUITE_P(Autopilots, StallSweepTest,
                         ::testing::Combine(::testing::Values(3), ::testing::Values("walk", "drive", "idle")), Name);
#else
INSTANTIATE_TEST_SUITE_P(Autopilots, StallSweepTest,
                         ::testing::Combine(::testing::Values(1, 3), ::testing::Values("walk", "drive", "idle")), Name);
#endif

}  // namespace
