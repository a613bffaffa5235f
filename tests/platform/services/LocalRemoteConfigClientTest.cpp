/*
 * Runs the local remote configuration client against a JSON file that plays the server, and checks
 * when an answer arrives, what it carries and which keys it leaves active. A test writes the
 * server file, sends a request, steps the engine and reads the recorded answer. Fetched and active
 * values are separate stages: a fetch fills the first, and activation publishes them to look-ups.
 * Latency is counted in frames, not in real time, so a test must step through it, three frames
 * unless it sets another, before it reads a result.
 */
#include <gtest/gtest.h>

#include "engine/io/AtomicFile.h"
#include "platform/services/LocalNetworkReachability.h"
#include "platform/services/LocalRemoteConfigClient.h"
#include "ServicesFixture.h"

namespace oc::testing {
namespace {

class LocalRemoteConfigClientTest : public ServicesTest {
protected:
    // Looks the client up on each call, because Start builds a new engine and new services; a
    // reference kept across Start would belong to the former engine.
    IRemoteConfigClient& rc() { return services->remoteConfig(); }
    LocalRemoteConfigClient& local() { return *services->localRemoteConfig(); }

    struct Answer {
        bool done = false;
        RemoteTask task;
        bool activated = false;
        std::int64_t frame = -1;
    };
    // Starts a fetch and records its answer.
    std::shared_ptr<Answer> Fetch(double cacheLifetime) {
        // The callback shares ownership of the record, so it can still be written after this
        // helper returns and read after the engine is gone.
        auto a = std::make_shared<Answer>();
        rc().FetchAsync(cacheLifetime, [this, a](const RemoteTask& t) {
            *a = {true, t, false, frame()};
        });
        return a;
    }
    std::shared_ptr<Answer> FetchAndActivate() {
        auto a = std::make_shared<Answer>();
        rc().FetchAndActivateAsync([this, a](const RemoteTask& t, bool activated) {
            *a = {true, t, activated, frame()};
        });
        return a;
    }
};

TEST_F(LocalRemoteConfigClientTest, AFetchAnswersAtItsLatencyFrameAndActivationPublishesTheKeys) {
    WriteText(serverFile(), R"({"time_show_ads_inter_in_game": "40", "time_first_show_inter": "60.5"})");
    Frames(2);
    auto fetch = Fetch(3 * 3600);
    EXPECT_EQ(rc().Info().lastFetchStatus, LastFetchStatus::Pending);
    Frames(2);
    EXPECT_FALSE(fetch->done) << "the answer is due three frames after the request";
    Frames(1);
    ASSERT_TRUE(fetch->done);
    // Asked at frame 2 with a latency of three frames, so the answer falls on frame 5.
    EXPECT_EQ(fetch->frame, 5);
    EXPECT_TRUE(fetch->task.IsCompletedSuccessfully());
    const RemoteConfigInfo info = rc().Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Success);
    // The stamp is the time of the request, not of the answer: two frames of 0.1 s had passed
    // then, five when the answer came.
    EXPECT_DOUBLE_EQ(info.fetchTime, 1800000000 + 0.2);

    // Fetched, not yet active: look-ups still see nothing.
    EXPECT_TRUE(rc().ActiveKeys()->empty());
    EXPECT_FALSE(rc().GetValue("time_show_ads_inter_in_game"));
    EXPECT_EQ(local().GetFetchedValue("time_show_ads_inter_in_game"), "40");

    auto activate = FetchAndActivate();
    Frames(3);
    ASSERT_TRUE(activate->done);
    EXPECT_TRUE(activate->task.IsCompletedSuccessfully());
    EXPECT_TRUE(activate->activated);
    EXPECT_EQ(*rc().ActiveKeys(), (RemoteKeySet{"time_first_show_inter", "time_show_ads_inter_in_game"}));
    EXPECT_EQ(rc().GetValue("time_first_show_inter"), "60.5");

    // Activating the same configuration again changes nothing.
    auto again = FetchAndActivate();
    Frames(3);
    ASSERT_TRUE(again->done);
    EXPECT_FALSE(again->activated);
}

TEST_F(LocalRemoteConfigClientTest, ValuesThatAreNotStringsAreTakenAsTheirText) {
    WriteText(serverFile(), R"({"n": 55, "f": 0.5, "b": true, "o": {"x": 1}})");
    auto a = FetchAndActivate();
    Frames(3);
    ASSERT_TRUE(a->task.IsCompletedSuccessfully());
    EXPECT_EQ(rc().GetValue("n"), "55");
    EXPECT_EQ(rc().GetValue("f"), "0.5");
    EXPECT_EQ(rc().GetValue("b"), "true");
    EXPECT_EQ(rc().GetValue("o"), R"({"x":1})");
}

TEST_F(LocalRemoteConfigClientTest, AServerFileThatCannotBeUsedIsAFailedFetchWithReasonError) {
    struct Case {
        const char* what;
        const char* content;  // null: no file
    };
    // A value nested a hundred thousand levels deep crashed the parser.
    const std::string deep = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Well-formed JSON whose value alone is 2,097,152 characters long, so only its size can make
    // the fetch fail.
    const std::string huge = "{\"a\": \"" + std::string(2u << 20, 'x') + "\"}";
    const Case cases[] = {{"missing", nullptr},
                          {"not JSON", "{\"a\": "},
                          {"not an object", "[\"a\", \"b\"]"},
                          {"deep", deep.c_str()},
                          {"huge", huge.c_str()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(serverFile());
        if (c.content) WriteText(serverFile(), c.content);
        auto a = Fetch(0);
        Frames(3);
        ASSERT_TRUE(a->done);
        EXPECT_TRUE(a->task.IsFaulted());
        EXPECT_EQ(rc().Info().lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(rc().Info().lastFetchFailureReason, FetchFailureReason::Error);
        EXPECT_TRUE(rc().ActiveKeys()->empty());
    }
    EXPECT_EQ(engine->log().Count("remote configuration fetch failed"), 5);
}

TEST_F(LocalRemoteConfigClientTest, NoNetworkIsAFailedFetchWithReasonError) {
    WriteText(serverFile(), R"({"a": "1"})");
    services->localNetwork()->SetReachable(false);
    auto a = FetchAndActivate();
    Frames(3);
    EXPECT_TRUE(a->task.IsFaulted());
    EXPECT_EQ(rc().Info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_TRUE(rc().ActiveKeys()->empty());
}

TEST_F(LocalRemoteConfigClientTest, AThrottledFetchFailsWithTheThrottleEndAndChangesNoKey) {
    ServiceSettings s = BaseSettings(dir);
    s.remoteConfig.defaultCacheLifetimeSeconds = 0;  // every request goes to the server
    Start(s);
    WriteText(serverFile(), R"({"a": "1"})");
    auto first = FetchAndActivate();
    Frames(3);
    ASSERT_TRUE(first->activated);
    WriteText(serverFile(), R"({"b": "2"})");
    // Set an hour past the clock's start; only 0.3 s have passed, so both requests below fall
    // inside the throttle.
    local().SetThrottleEndTime(1800000000 + 3600);
    auto a = FetchAndActivate();
    auto b = Fetch(0);
    Frames(3);
    for (const auto& x : {a, b}) {
        ASSERT_TRUE(x->done);
        EXPECT_TRUE(x->task.IsFaulted());
        EXPECT_FALSE(x->activated);
    }
    const auto info = rc().Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_DOUBLE_EQ(info.throttleEndTime, 1800000000 + 3600);
    EXPECT_EQ(*rc().ActiveKeys(), RemoteKeySet{"a"});
    EXPECT_EQ(FormatUtcTime(info.throttleEndTime), "2027-01-15 09:00:00 UTC");
}

TEST_F(LocalRemoteConfigClientTest, AFetchYoungerThanTheCacheLifetimeDoesNotAskTheServer) {
    WriteText(serverFile(), R"({"v": "old"})");
    auto a = Fetch(3 * 3600);
    Frames(3);
    WriteText(serverFile(), R"({"v": "new"})");
    local().SetThrottleEndTime(1e12);  // the cache answers even while the server would refuse
    // This request comes 0.3 s after the first, far below the lifetime of 10800 s, so the stored
    // values answer it and the rewritten file is not read.
    auto cached = Fetch(3 * 3600);
    Frames(3);
    EXPECT_TRUE(cached->task.IsCompletedSuccessfully());
    EXPECT_EQ(local().GetFetchedValue("v"), "old");
    local().SetThrottleEndTime(0);
    // A lifetime of zero makes the stored values too old at once, so the server is asked again;
    // the throttle had to be lifted first.
    auto fresh = Fetch(0);
    Frames(3);
    EXPECT_TRUE(fresh->task.IsCompletedSuccessfully());
    EXPECT_EQ(local().GetFetchedValue("v"), "new");
}

TEST_F(LocalRemoteConfigClientTest, AnAnswerWhileAnotherFetchIsOnItsWaySeesStatusPending) {
    WriteText(serverFile(), R"({"a": "1"})");
    // Starts at a value other than the expected one, so the check below also proves that the
    // callback ran.
    LastFetchStatus seen = LastFetchStatus::Success;
    rc().FetchAsync(0, [&](const RemoteTask&) { seen = rc().Info().lastFetchStatus; });
    Frames(1);
    // The first request was made at frame 0 and is due at 3, this one at frame 1 and is due at 4.
    // When the first answers, the second is still open, and the shared status reports Pending.
    auto second = Fetch(0);
    Frames(2);
    EXPECT_EQ(seen, LastFetchStatus::Pending);
    Frames(1);
    ASSERT_TRUE(second->done);
    EXPECT_EQ(rc().Info().lastFetchStatus, LastFetchStatus::Success);
}

TEST_F(LocalRemoteConfigClientTest, ALateWorkerHoldsItsFrameSoTheAnswerFrameNeverMoves) {
    WriteText(serverFile(), R"({"a": "1"})");
    // With a latency of one frame and a worker that needs 150 ms, the step has to wait for the
    // worker; otherwise the answer would slip past frame 1.
    local().SetWorkerDelayForTesting(std::chrono::milliseconds(150));
    local().SetLatencyFrames(1);
    auto a = FetchAndActivate();
    Frames(1);
    ASSERT_TRUE(a->done);
    EXPECT_EQ(a->frame, 1);
    EXPECT_TRUE(a->activated);
    EXPECT_EQ(rc().GetValue("a"), "1");
}

TEST_F(LocalRemoteConfigClientTest, CancelledRequestsAnswerCancelledAndChangeNothing) {
    WriteText(serverFile(), R"({"a": "1"})");
    auto a = FetchAndActivate();
    // Cancelling does not drop the callback: it still arrives, with a cancelled task and without
    // activating anything.
    local().CancelPending();
    Frames(3);
    ASSERT_TRUE(a->done);
    EXPECT_TRUE(a->task.IsCanceled());
    EXPECT_FALSE(a->activated);
    EXPECT_TRUE(rc().ActiveKeys()->empty());
}

TEST_F(LocalRemoteConfigClientTest, TheActivatedConfigurationIsActiveAgainAtTheNextStart) {
    WriteText(serverFile(), R"({"time_show_ads_inter_in_game": "40"})");
    auto a = FetchAndActivate();
    Frames(3);
    ASSERT_TRUE(a->activated);
    // The new engine shares only the data folder with the old one, and no frame is stepped before
    // the look-up, so the value must have been loaded from there during Start.
    Start(BaseSettings(dir));
    EXPECT_EQ(rc().GetValue("time_show_ads_inter_in_game"), "40");
    EXPECT_GT(rc().Info().fetchTime, 0);
}

TEST_F(LocalRemoteConfigClientTest, ABrokenCacheIsKeptAsideAndTheClientStartsEmpty) {
    const std::string deep = R"({"fetchTime": 1, "values": {"a": )" + std::string(100000, '[') +
                             std::string(100000, ']') + "}}";
    for (const std::string& bad : {std::string("{ torn"), deep}) {
        // Removes what the previous round set aside, so that the existence check below speaks for
        // this round.
        std::filesystem::remove(dir / "remote_config_active.json.bad");
        WriteText(dir / "remote_config_active.json", bad);
        WriteText(dir / "remote_config_active.json.tmp", "{ left by a crash");
        Start(BaseSettings(dir));
        EXPECT_TRUE(rc().ActiveKeys()->empty());
        EXPECT_TRUE(std::filesystem::exists(dir / "remote_config_active.json.bad"));
        EXPECT_FALSE(std::filesystem::exists(dir / "remote_config_active.json.tmp"));
        EXPECT_EQ(engine->log().Count("remote configuration cache"), 1);
    }
}

TEST_F(LocalRemoteConfigClientTest, ADestroyedEngineAbandonsRequestsWithoutCallingBack) {
    WriteText(serverFile(), R"({"a": "1"})");
    local().SetWorkerDelayForTesting(std::chrono::milliseconds(50));
    auto a = FetchAndActivate();
    engine.reset();  // joins the worker; the answer is never delivered
    EXPECT_FALSE(a->done);
}

TEST_F(LocalRemoteConfigClientTest, TheSameFramesGiveTheSameRun) {
    WriteText(serverFile(), R"({"a": "1"})");
    auto run = [&](int delayMs) {
        engine.reset();
        // The activated configuration outlives the engine on disk, so it is removed to give both
        // runs the same empty start.
        std::filesystem::remove(dir / "remote_config_active.json");
        Start(BaseSettings(dir));
        local().SetWorkerDelayForTesting(std::chrono::milliseconds(delayMs));
        std::vector<std::pair<std::int64_t, std::string>> trace;
        // The second request is made from inside the first one's callback. Both callbacks hold the
        // trace by reference, so both have to answer within the ten frames stepped below; two
        // latencies of three frames fit.
        rc().FetchAsync(0, [&](const RemoteTask&) {
            trace.emplace_back(frame(), "fetched");
            rc().FetchAndActivateAsync([&](const RemoteTask&, bool activated) {
                trace.emplace_back(frame(), activated ? "activated" : "same");
            });
        });
        for (int i = 0; i < 10; ++i) {
            Frames(1);
            trace.emplace_back(frame(), rc().GetValue("a").value_or("-"));
        }
        return trace;
    };
    // Only the worker's delay differs between the runs, so equal traces show that real time
    // decides neither the frame nor the order of an answer.
    EXPECT_EQ(run(0), run(30));
}

}  // namespace
}  // namespace oc::testing
