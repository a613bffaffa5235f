/*
 * Checks how the services get attached to an engine, where their settings come from, and how the
 * local dependency check, haptics and attribution behave. The first tests build a bare Engine,
 * because the fixture would already have installed the services. The later ones use the fixture
 * and start it again where a case needs other settings. Bad settings do not throw: they are
 * reported in the engine's log, and defaults take their place.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "platform/services/LocalAttributionSdk.h"
#include "platform/services/LocalDependencyCheck.h"
#include "platform/services/LocalHaptics.h"
#include "platform/services/LocalRemoteConfigClient.h"
#include "ServicesFixture.h"

namespace oc::testing {
namespace {

TEST(ServicesSystem, InstanceInstallsTheLocalServicesOnceWithTheDefaults) {
    Engine engine;
    EXPECT_FALSE(Services::HaveInstance());
    Services& s = Services::Instance();
    EXPECT_TRUE(Services::HaveInstance());
    EXPECT_EQ(&s, &Services::Instance());
    EXPECT_NE(s.localAnalytics(), nullptr);
    EXPECT_NE(s.localAds(), nullptr);
    // Two is the built-in default; the fixture's settings, which use three, play no part here.
    EXPECT_EQ(s.settings().remoteConfig.latencyFrames, 2);
    EXPECT_TRUE(s.network().IsReachable());
}

TEST(ServicesSystem, TheContentsSettingsAssetConfiguresTheServices) {
    const auto content = FreshDir("content");
    WriteText(content / "project.json", "{}");
    WriteText(content / "data" / "services.json", R"({"assets": [{"type": "ServiceSettings", "name": "ServiceSettings",
        "ads": {"sdkKey": "k", "interstitialAdUnitId": "0123456789abcdef", "fillRate": 0.25},
        "remoteConfig": {"serverFile": "remote/server.json"}}]})");
    {
        // The inner scope ends the engine before its content folder is deleted. The data folder is
        // left empty, and the content folder is the third field.
        Engine engine(EngineConfig{1, {}, content});
        EXPECT_TRUE(engine.assets().errors().empty());
        Services& s = Services::Instance();
        EXPECT_EQ(s.settings().ads.interstitialAdUnitId, "0123456789abcdef");
        EXPECT_DOUBLE_EQ(s.settings().ads.fillRate, 0.25);
        EXPECT_EQ(s.RemoteServerFile(), content / "remote" / "server.json");
        EXPECT_EQ(s.localRemoteConfig()->serverFile(), content / "remote" / "server.json");
    }
    std::filesystem::remove_all(content);
}

TEST(ServicesSystem, SettingsFromJsonReportTheBadFieldAndKeepTheOthers) {
    // FromJson takes no engine, yet its messages are found in this one's log, so an engine has to
    // exist before the call.
    Engine engine;
    const auto s = ServiceSettings::FromJson(nlohmann::json::parse(
        R"({"ads": {"fillRate": "high", "showSeconds": 3, "colour": 1}, "analytics": {"memoryLimit": 5},
            "network": {"reachable": false}, "extras": 1})"));
    EXPECT_EQ(s.analytics.memoryLimit, 5);
    // The text "high" is not a number, so the field keeps its default of 1.0 while showSeconds
    // beside it is still read.
    EXPECT_DOUBLE_EQ(s.ads.fillRate, 1.0);
    EXPECT_DOUBLE_EQ(s.ads.showSeconds, 3.0);
    EXPECT_FALSE(s.network.reachable);
    EXPECT_TRUE(engine.log().Contains("\"ads.fillRate\": expected a number"));
    EXPECT_TRUE(engine.log().Contains("\"ads.colour\": unknown field"));
    EXPECT_TRUE(engine.log().Contains("\"extras\": unknown field"));

    // An unreadable file yields the default settings and a message, not an exception.
    const auto missing = ServiceSettings::FromFile("/nonexistent/services.json");
    EXPECT_EQ(missing.remoteConfig.serverFile, "remote_config.json");
    EXPECT_TRUE(engine.log().Contains("cannot be read"));
}

using ServicesFixtureTest = ServicesTest;

TEST_F(ServicesFixtureTest, TheDependencyCheckAnswersAsItIsSet) {
    struct Case {
        const char* setting;
        bool throws;
        DependencyStatus answer;
    };
    const Case cases[] = {{"available", false, DependencyStatus::Available},
                          {"missing", false, DependencyStatus::UnavailableMissing},
                          {"throwing", true, DependencyStatus::Available}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        ServiceSettings s = BaseSettings(dir);
        s.dependencies.result = c.setting;
        s.dependencies.latencyFrames = 2;
        Start(s);
        std::optional<DependencyStatus> got;
        std::int64_t at = -1;
        auto ask = [&] {
            services->dependencies().CheckAndFixDependenciesAsync([&](DependencyStatus d) {
                got = d;
                at = frame();
            });
        };
        // In this mode the exception leaves the call itself, and the callback must not run later
        // either, so the case's answer value is not used.
        if (c.throws) {
            EXPECT_THROW(ask(), std::runtime_error);
            Frames(5);
            EXPECT_FALSE(got);
            continue;
        }
        ask();
        EXPECT_FALSE(got) << "the answer is asynchronous";
        Frames(5);
        EXPECT_EQ(got, c.answer);
        // Start made a new engine at frame 0, so a latency of two frames gives 2; the five steps
        // leave room for a late answer to show.
        EXPECT_EQ(at, 2);
    }
    ServiceSettings s = BaseSettings(dir);
    s.dependencies.result = "maybe";
    Start(s);
    EXPECT_TRUE(engine->log().Contains("dependencies.result"));
    EXPECT_EQ(services->localDependencies()->mode(), LocalDependencyCheck::Mode::Available);
}

TEST_F(ServicesFixtureTest, HapticsAndAttributionRecordWhatTheyAreAsked) {
    // Three frames of 0.1 s move the game clock to 0.3, the time the pulses are then stamped with.
    Frames(3);
    services->haptics().Pulse(HapticType::MediumImpact);
    services->haptics().Pulse(HapticType::HeavyImpact);
    auto* h = services->localHaptics();
    ASSERT_EQ(h->pulses().size(), 2u);
    EXPECT_EQ(h->Count(HapticType::MediumImpact), 1);
    EXPECT_NEAR(h->pulses()[1].gameTime, 0.3, 1e-9);

    auto& a = services->attribution();
    EXPECT_EQ(a.DeviceId(), "local-device");
    a.TrackEvent("event_interstitial_ad_clicked", {{"interstitial_ad_clicked", "interstitial_ad_clicked"}});
    const StringParameter extra[] = {{"country", "US"}, {"ad_unit", "u"}};
    a.TrackAdRevenue({"LocalNetwork", "LocalMediation", "USD", 0.01, extra});
    auto* la = services->localAttribution();
    EXPECT_EQ(la->Count("event_interstitial_ad_clicked"), 1);
    ASSERT_EQ(la->revenueReports().size(), 1u);
    EXPECT_EQ(la->revenueReports()[0].extra[1].first, "ad_unit");
}

TEST_F(ServicesFixtureTest, ARequestFromASystemHookMayInstallTheServices) {
    // A system that reaches the services for the first time from inside its own hook.
    struct FirstUser : EngineSystem {
        Engine& e;
        bool used = false;
        explicit FirstUser(Engine& engine) : e(engine) {}
        void OnUpdate() override {
            if (used) return;
            used = true;
            // Of picks the services by engine, which matters because the fixture's engine is alive
            // as well. This first call happens during a step, so the installation has to work
            // while the engine is running its systems' hooks.
            Services::Of(e).haptics().Pulse(HapticType::Selection);
        }
    };
    Engine fresh;
    fresh.AddSystem<FirstUser>(fresh);
    for (int i = 0; i < 3; ++i) fresh.Step(0.1);
    EXPECT_EQ(Services::Of(fresh).localHaptics()->Count(HapticType::Selection), 1);
}

}  // namespace
}  // namespace oc::testing
