/*
 * Plays whole headless sessions with an autopilot and judges them by what they leave behind: the
 * save, the preferences, the analytics log and the report. Each session gets a data folder of its
 * own inside a temporary one, so what a run finds at its start is just what the test put there.
 * Where a result is not in those files, a hook reads it from the live game as the report is
 * filled. The cases cover repeatable runs, driving, damaged files and a remote setting.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "apps/runner/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "game/core/ExtraStageManager.h"
#include "game/services/AdsUIControl.h"
#include "game/vehicles/DriveVehicle.h"
#include "game/vehicles/ExtraVehicleControl.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using oc::test::ReadText;
using oc::test::TempDir;
using oc::test::WriteText;

// No start scene is set, so a session goes through the start-up and the menu. The fixed default
// seed is what lets two sessions be compared.
overcity::RunnerOptions Session(const fs::path& data, double seconds, std::uint32_t seed = 7) {
    overcity::RunnerOptions o;
    o.headless = true;
    o.seconds = seconds;
    o.fps = 30;
    o.seed = seed;
    o.dataDir = data;
    o.contentDir = OVERCITY_CONTENT_DIR;
    o.autopilot = "walk";
    return o;
}

// The session's normal output goes to a temporary file that is dropped, while errors still reach
// the test's own stderr. The report may be left out when the status or a hook is enough.
int RunSession(const overcity::RunnerOptions& o, overcity::SessionHooks hooks = {}, overcity::SessionReport* report = nullptr) {
    std::FILE* out = std::tmpfile();
    const int status = overcity::RunHeadless(o, hooks, out, stderr, report);
    std::fclose(out);
    return status;
}

TEST(SessionTest, TwoRunsWithTheSameSeedWriteTheSameSaveAndTheSameEvents) {
    TempDir dir;
    overcity::SessionReport a, b;
    // Two separate folders: in a shared one the second run would start from the first one's save
    // and could not match it.
    ASSERT_EQ(RunSession(Session(dir / "a", 120), {}, &a), 0);
    ASSERT_EQ(RunSession(Session(dir / "b", 120), {}, &b), 0);
    EXPECT_EQ(a.scene, "City") << "start-up went through the consent, the menu and play";
    const std::string saveA = ReadText(dir / "a/Save/save"), saveB = ReadText(dir / "b/Save/save");
    // Two empty texts would be equal as well, so the save must hold something before the
    // comparison means anything.
    ASSERT_FALSE(saveA.empty());
    EXPECT_EQ(saveA, saveB);
    const std::string eventsA = ReadText(dir / "a/analytics.jsonl");
    EXPECT_EQ(eventsA, ReadText(dir / "b/analytics.jsonl"));
    EXPECT_EQ(a.analyticsEvents, b.analyticsEvents);
    EXPECT_EQ(a.frames, b.frames);
    // A player starts with 5 gems, as the idle session below shows, so anything above that was
    // gained on the way.
    EXPECT_GT(a.gems, 5) << "walking picks up gems";
    EXPECT_NE(ReadText(dir / "a/prefs.json").find("TutorialShown"), std::string::npos)
        << "the arrival's tour ran to its end: the autopilot tapped its card away";
    EXPECT_GT(a.savesWritten, 0);
    // Every paid impression lands in the report's ads section under its own format.
    int impressions = a.ads.appOpen;
    for (const auto* m : {&a.ads.banner, &a.ads.interstitial, &a.ads.rewarded, &a.ads.otherUnits})
        for (const auto& [key, n] : *m) impressions += n;
    // The total must match the number of paid impression events, so an impression lost or counted
    // twice on its way into the report shows up here.
    EXPECT_EQ(impressions, a.analyticsEvents["ad_impression_kestrel"]);
    EXPECT_TRUE(a.ads.otherUnits.empty());

    auto idle = Session(dir / "idle", 60);
    idle.autopilot = "idle";
    idle.skipArrival = true;  // the arrival's glide carries the player over gems by itself
    overcity::SessionReport still;
    ASSERT_EQ(RunSession(idle, {}, &still), 0);
    EXPECT_EQ(still.gems, 5) << "standing still picks up nothing";
}

TEST(SessionTest, TheDriveAutopilotTakesTheNearestCarAndDrivesItAway) {
    TempDir dir;
    auto o = Session(dir / "data", 60);
    o.autopilot = "drive";
    bool driving = false;
    float awayFromParking = 0;
    overcity::SessionHooks hooks;
    // The car has to be looked at from this hook, which is given the running engine.
    hooks.fillReport = [&](oc::Engine&, overcity::SessionReport&) {
        auto* player = dynamic_cast<oc::Component*>(ExtraStageManager::Instance()->player.get());
        auto* drive = player ? player->GetComponent<DriveVehicle>() : nullptr;
        // Leaving early keeps driving false and the distance at 0, so a missing player or car
        // fails the checks after the run.
        if (!drive || !drive->vehicleControl) return;
        driving = drive->inVehicle;
        // The city's parked cars stand 12 m and 20 m up the street from the spawn point.
        const oc::Vec3 p = drive->vehicleControl->transform().position();
        // The distance to the nearer of the two parking places, as either car may be the one
        // taken. The places are about 10.6 m apart, so a car more than 15 m from both has really
        // been driven off.
        awayFromParking = std::min(glm::distance(p, oc::Vec3(3.5f, 0, 12)), glm::distance(p, oc::Vec3(-3.5f, 0, 20)));
    };
    overcity::SessionReport r;
    ASSERT_EQ(RunSession(o, hooks, &r), 0);
    EXPECT_TRUE(driving);
    EXPECT_GT(awayFromParking, 15);
    EXPECT_NE(ReadText(dir / "data/prefs.json").find("FirstTimeDrive"), std::string::npos);
}

TEST(SessionTest, ACorruptSaveAndPreferencesAreKeptAsideAndTheGamePlaysOn) {
    TempDir dir;
    // The save breaks off in the middle of its JSON, and the preferences are not JSON at all. Both
    // must turn up unchanged under a .bad name, with fresh files in their old places.
    WriteText(dir / "data/Save/save", "{\"money\": 12, oops");
    WriteText(dir / "data/prefs.json", "not json at all");
    overcity::SessionReport r;
    ASSERT_EQ(RunSession(Session(dir / "data", 30), {}, &r), 0);
    EXPECT_EQ(r.scene, "City");
    EXPECT_EQ(ReadText(dir / "data/Save/save.bad"), "{\"money\": 12, oops");
    EXPECT_EQ(ReadText(dir / "data/prefs.json.bad"), "not json at all");
    EXPECT_NE(ReadText(dir / "data/Save/save").find("\"money\""), std::string::npos) << "a good save was written";
    EXPECT_NE(ReadText(dir / "data/prefs.json").find("agreeGDPR"), std::string::npos) << "good preferences too";
}

TEST(SessionTest, ARemoteSettingChangesTheInterstitialInterval) {
    TempDir dir;
    // The number arrives as a string, and the setting must still take effect as 30.
    WriteText(dir / "remote.json", R"({"time_show_ads_inter_in_game": "30"})");
    float interval = 0;
    overcity::SessionHooks hooks;
    hooks.fillReport = [&](oc::Engine& e, overcity::SessionReport&) {
        // With no ads object in the scene the interval stays 0, and the check for 30 fails.
        if (auto* ads = e.world().FindObjectOfType<AdsUIControl>()) interval = ads->interTime;
    };
    auto o = Session(dir / "data", 20);
    o.remoteConfig = dir / "remote.json";
    ASSERT_EQ(RunSession(o, hooks), 0);
    EXPECT_FLOAT_EQ(interval, 30);

    // The same session without the remote file, in a new folder, shows the built-in interval. The
    // variable still holds 30 from the first run, so a hook that found nothing would not pass for
    // 55.
    auto plain = Session(dir / "plain", 20);
    hooks.fillReport = [&](oc::Engine& e, overcity::SessionReport&) {
        if (auto* ads = e.world().FindObjectOfType<AdsUIControl>()) interval = ads->interTime;
    };
    ASSERT_EQ(RunSession(plain, hooks), 0);
    EXPECT_FLOAT_EQ(interval, 55);
}

}  // namespace
