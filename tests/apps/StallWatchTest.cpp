/*
 * Runs one headless session in which a per-frame hook opens a screen that is never closed, then
 * checks the exit status, the filled-in report and its text and JSON forms. The hook holds
 * references to the opened flag and the pilot on the test's stack, so both have to outlive
 * RunHeadless.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "apps/runner/Autopilot.h"
#include "apps/runner/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ScreenManager.h"
#include "support/TempDir.h"

namespace {

overcity::RunnerOptions Options(const std::filesystem::path& data) {
    overcity::RunnerOptions o;
    o.headless = true;
    o.seconds = 60;
    o.fps = 30;
    o.seed = 5;
    o.autopilot = "idle";
    o.skipArrival = true;
    o.dataDir = data;
    o.contentDir = OVERCITY_CONTENT_DIR;
    return o;
}

// A screen nobody can answer pauses the stage for good: the session stops with status 3 and
// says what was open, instead of crawling to the frame cap and reporting success.
TEST(StallWatchTest, APauseNobodyCanAnswerStopsTheSessionAndNamesWhatWasOpen) {
    oc::test::TempDir dir;
    overcity::SessionHooks hooks;
    bool opened = false;
    overcity::Autopilot pilot("idle");
    hooks.beforeFrame = [&](oc::Engine& engine) {
        pilot.BeforeFrame(engine);
        // The flag limits the hook to one opening. Waiting for the stage and for time 5 puts the
        // stall mid-session, so ending below 10 of the 60 seconds asked for shows an early stop.
        if (opened || !ExtraStageManager::HaveInstance() || engine.time().time() < 5) return;
        oc::Object* panel = engine.world().CreateObject("Stuck");
        ScreenManager::Instance()->Open({"Stuck", panel, true, {}});
        opened = true;
    };
    overcity::SessionReport report;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = overcity::RunHeadless(Options(dir / "data"), hooks, out, err, &report);
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(status, 3);
    EXPECT_TRUE(report.stalled);
    EXPECT_LT(report.gameSeconds, 10);
    EXPECT_NE(report.stallReason.find("Stuck"), std::string::npos) << report.stallReason;
    // Stricter than the check above: the name must directly follow the pause reasons prefix, not
    // just appear somewhere.
    EXPECT_NE(report.stallReason.find("pause reasons: Stuck"), std::string::npos) << report.stallReason;
    EXPECT_NE(report.ToText().find("stalled"), std::string::npos);
    EXPECT_TRUE(report.ToJson()["stalled"].get<bool>());
}

}  // namespace
