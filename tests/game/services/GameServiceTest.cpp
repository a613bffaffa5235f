/*
 * Runs the game service against local clients and checks its start-up chain: dependency check,
 * clients ready, remote config fetched, then activated. Start writes the server file and installs
 * the clients, Spawn adds the service, and Frames lets the chain advance, so results may only be
 * read after enough frames. Remote values answer with the caller's default until activation, and
 * analytics calls made before the services are ready are dropped. A failed or throttled fetch
 * touches only the remote values, while a failed dependency check also keeps analytics silent.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/services/Analytics.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/GameService.h"
#include "game/services/KestrelRemoteConfig.h"
#include "game/services/RemoteKeys.h"
#include "platform/services/LocalAnalyticsClient.h"
#include "platform/services/LocalDependencyCheck.h"
#include "platform/services/LocalRemoteConfigClient.h"
#include "platform/services/Services.h"
#include "support/TempDir.h"

namespace {

using oc::test::TempDir;
using oc::test::WriteText;

// The directory is declared before the engine, so it is destroyed after the engine that keeps its
// data in it.
struct ServiceFixture : ::testing::Test {
    TempDir dir;
    std::unique_ptr<oc::Engine> engine;

    // An empty serverJson writes no file, which makes the fetch fail. A throttleEnd of 0 lies
    // before the client's clock start of 1.8e9 and so throttles nothing; a later value blocks the
    // fetch.
    void Start(const std::string& serverJson, const std::string& dependencies = "available",
               double throttleEnd = 0) {
        if (!serverJson.empty()) WriteText(dir / "server.json", serverJson);
        oc::EngineConfig c;
        c.dataDir = dir / "data";
        engine = std::make_unique<oc::Engine>(c);
        // Fixes the day so that last_login can be compared with a constant.
        engine->time().wallClock().SetToday({2026, 2, 3});
        oc::ServiceSettings s;
        s.remoteConfig.serverFile = (dir / "server.json").string();
        s.remoteConfig.throttleEndTime = throttleEnd;
        s.remoteConfig.clockStart = 1.8e9;
        s.dependencies.result = dependencies;
        oc::Services::Install(*engine, s);
    }
    GameService* Spawn() { return engine->world().CreateObject("svc")->AddComponent<GameService>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0 / 30);
    }
    oc::LocalAnalyticsClient& analytics() { return *oc::Services::Instance().localAnalytics(); }
    bool Logged(const std::string& s) { return engine->log().Contains(s); }
};

TEST_F(ServiceFixture, StartsTheClientsFetchesActivatesAndAnswersRemoteValues) {
    Start(R"({"time_show_ads_inter_in_game": "30", "point": "12.5", "comma": "12,5", "word": "soon"})");
    // A cached activation from an earlier run does not count before this run's activation.
    EXPECT_FLOAT_EQ(KestrelRemoteConfig::GetFloatConfig(RemoteKeys::kTimeShowAdsInterInGame, 55), 55);
    GameService* svc = Spawn();
    int initDone = 0;
    // Subscribes before the first frame, because the services become ready during the frames and
    // the test wants to count every call.
    svc->ActionInitServicesDone.Subscribe([&] { ++initDone; });
    Analytics::LogEventByName("too_early");
    // Two frames are enough for the clients to be ready; the ten after that let the fetch and the
    // activation finish.
    Frames(2);
    EXPECT_EQ(svc->servicesReady, VerifyServices::Done);
    EXPECT_TRUE(GameService::ServicesInitialized());
    EXPECT_TRUE(KestrelRemoteConfig::isInit());
    Frames(10);
    EXPECT_FLOAT_EQ(KestrelRemoteConfig::GetFloatConfig(RemoteKeys::kTimeShowAdsInterInGame, 55), 30);
    EXPECT_FLOAT_EQ(KestrelRemoteConfig::GetFloatConfig("point", 1), 12.5f);
    // The text is rejected as a whole: reading only the leading digits would give 12, but the
    // default 1 comes back.
    EXPECT_FLOAT_EQ(KestrelRemoteConfig::GetFloatConfig("comma", 1), 1) << "a decimal comma is not a number here";
    EXPECT_FLOAT_EQ(KestrelRemoteConfig::GetFloatConfig("word", 2), 2);
    EXPECT_FLOAT_EQ(KestrelRemoteConfig::GetFloatConfig("absent", 3), 3);
    // Checked after twelve frames, so a repeated announcement on a later frame would show up as a
    // higher count.
    EXPECT_EQ(initDone, 1);
    for (const char* line : {"RemoteConfig configured and ready!", "Fetching data...", "Fetch completed successfully!",
                             "Remote data loaded and ready (last fetch time "})
        EXPECT_TRUE(Logged(line)) << line;

    const auto& props = analytics().userProperties();
    // The value is the day of the year: 31 days of the first month plus 3 of the second make 34.
    EXPECT_EQ(props.at("last_login"), "34");
    EXPECT_EQ(props.at("app_version"), "20007");
    Analytics::LogEventByName(AnalyticsEvents::kOpenQuest);
    Analytics::LogEventWatchVideo("video_revive");
    const auto& events = analytics().events();
    // Had the early event been queued until the clients were ready, there would be three events
    // and it would stand first.
    ASSERT_EQ(events.size(), 2u) << "the early event was dropped, not queued";
    EXPECT_EQ(events[0].name, "open_quest");
    EXPECT_EQ(events[1].name, "event_watch_video");
    ASSERT_EQ(events[1].parameters.size(), 1u);
    EXPECT_EQ(events[1].parameters[0].name, "watch_video");
    EXPECT_EQ(std::get<std::string>(events[1].parameters[0].value), "video_revive");
}

TEST_F(ServiceFixture, AFailedFetchLeavesTheDefaultsAndSaysWhy) {
    Start("");  // no server file
    Spawn();
    Frames(12);
    // The services count as initialized although the fetch failed, so analytics does not depend on
    // remote values.
    EXPECT_TRUE(GameService::ServicesInitialized());
    EXPECT_TRUE(Logged("Fetch encountered an error."));
    EXPECT_TRUE(Logged("Fetch failed for unknown reason"));
    EXPECT_FALSE(Logged("Remote data loaded"));
    EXPECT_FLOAT_EQ(KestrelRemoteConfig::GetFloatConfig(RemoteKeys::kTimeShowAdsInterInGame, 55), 55);
}

TEST_F(ServiceFixture, AThrottledFetchLogsTheThrottleEndAndChangesNoKey) {
    // The server file holds a valid 30 and the throttle ends at 1.9e9, after the clock's 1.8e9.
    // The default 55 below therefore shows that the throttle, not a lack of data, kept the value
    // away.
    Start(R"({"time_show_ads_inter_in_game": "30"})", "available", 1.9e9);
    Spawn();
    Frames(12);
    EXPECT_TRUE(Logged("Fetch throttled until " + oc::FormatUtcTime(1.9e9)));
    EXPECT_FLOAT_EQ(KestrelRemoteConfig::GetFloatConfig(RemoteKeys::kTimeShowAdsInterInGame, 55), 55);
}

// Both ways the check can fail, a reported lack and an exception, must end in the same Error
// state.
TEST_F(ServiceFixture, MissingOrThrowingDependenciesKeepAnalyticsSilentForTheRun) {
    for (const char* mode : {"missing", "throwing"}) {
        Start(R"({"time_show_ads_inter_in_game": "30"})", mode);
        GameService* svc = Spawn();
        Frames(12);
        EXPECT_EQ(svc->servicesReady, VerifyServices::Error) << mode;
        EXPECT_FALSE(GameService::ServicesInitialized());
        // Covers the three ways into analytics, two for events and one for user properties, since
        // each has to hold back by itself.
        Analytics::LogEventByName(AnalyticsEvents::kNoReward);
        Analytics::LogEventWatchVideo("video_revive");
        Analytics::SetUserProperty("k", "v");
        EXPECT_TRUE(analytics().events().empty()) << mode;
        EXPECT_TRUE(analytics().userProperties().empty()) << mode;
        // The server file offers 30, so getting 55 shows that its value was not activated either.
        EXPECT_FLOAT_EQ(KestrelRemoteConfig::GetFloatConfig(RemoteKeys::kTimeShowAdsInterInGame, 55), 55);
        // Start builds the new engine before its assignment frees the old one, so without this
        // reset two engines would exist at once in the second round.
        engine.reset();
    }
}

}  // namespace
