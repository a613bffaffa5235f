/*
 * Runs the local ad network through loads, shows, rewards, clicks, banners and replacement, and
 * checks the exact events it raises. The fixture subscribes to the events of each format and turns
 * them into text lines in one shared log, which tests empty with Take between phases. Nothing is
 * answered inside a call: loads, shows and clicks are reported only as frames run, so tests count
 * frames of 0.1 s. A load takes five of them, and a full-screen ad closes about twenty after its
 * show. Starting the services again gives new event objects, so a test that does so must call
 * Listen again.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/LocalNetworkReachability.h"
#include "ServicesFixture.h"

namespace oc::testing {
namespace {

// Each id is tied to one format: loading kReward as an interstitial fails with InvalidAdUnit.
constexpr const char* kInter = "00000000000000a1";
constexpr const char* kReward = "00000000000000b2";
constexpr const char* kAppOpen = "00000000000000c3";
constexpr const char* kBanner = "00000000000000d4";

// Records the background / foreground notifications a full-screen ad causes.
class PauseProbe : public Component {
    OC_COMPONENT(PauseProbe)
public:
    // Kept in call order, so an ad that opened and closed leaves {true, false}.
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

class LocalAdNetworkTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        for (int f = 0; f < kAdFormatCount; ++f) Listen(static_cast<AdFormat>(f));
    }
    // Every event of the format as "Format.Event unit [extra]".
    void Listen(AdFormat f) {
        auto& e = ads().events(f);
        // The handlers capture by value, so each keeps its own copy of this prefix after Listen
        // returns.
        const std::string p = std::string(AdFormatName(f)) + ".";
        e.Loaded.Subscribe([=, this](const std::string& id, const AdInfo&) { log.push_back(p + "Loaded " + id); });
        e.LoadFailed.Subscribe([=, this](const std::string& id, const AdError& err) {
            log.push_back(p + "LoadFailed " + id + " " + AdErrorCodeName(err.code));
        });
        e.DisplayFailed.Subscribe([=, this](const std::string& id, const AdError& err, const AdInfo&) {
            log.push_back(p + "DisplayFailed " + id + " " + AdErrorCodeName(err.code));
        });
        e.Displayed.Subscribe([=, this](const std::string& id, const AdInfo& i) {
            log.push_back(p + "Displayed " + id + " " + i.placement);
        });
        e.Clicked.Subscribe([=, this](const std::string& id, const AdInfo&) { log.push_back(p + "Clicked " + id); });
        e.Hidden.Subscribe([=, this](const std::string& id, const AdInfo&) { log.push_back(p + "Hidden " + id); });
        e.RewardReceived.Subscribe([=, this](const std::string& id, const AdReward&, const AdInfo&) {
            log.push_back(p + "RewardReceived " + id);
        });
        e.RevenuePaid.Subscribe([=, this](const std::string& id, const AdInfo& i) {
            log.push_back(p + "RevenuePaid " + id);
            // The whole description is kept as well, because the log line leaves out the amount
            // and the placement.
            revenue.push_back(i);
        });
    }
    IAdMediationSdk& ads() { return services->ads(); }
    LocalAdNetwork& net() { return *services->localAds(); }
    // Loads and runs frames until the answer (0.5 s at 0.1 s frames).
    void LoadNow(AdFormat f, const char* unit) {
        ads().Load(f, unit);
        Frames(5);
    }
    // Swaps in an empty log, so the next check sees only events raised after this call.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    std::vector<AdInfo> revenue;
};

TEST_F(LocalAdNetworkTest, InitialisesAfterItsLatencyWithTheConfiguredCountry) {
    std::string country;
    ads().Initialized.Subscribe([&](const SdkConfiguration& c) { country = c.countryCode; });
    ads().SetSdkKey("test-key");
    ads().SetUserId("device-1");
    ads().Initialize();
    // Initialize only starts the work; the flag and the event follow within two frames, 0.2 s.
    EXPECT_FALSE(ads().IsInitialized());
    Frames(2);
    EXPECT_TRUE(ads().IsInitialized());
    EXPECT_EQ(country, "US");
    EXPECT_EQ(net().userId(), "device-1");
}

TEST_F(LocalAdNetworkTest, LoadsAnswerAfterTheirLatencyByFillNetworkAndUnit) {
    struct Case {
        const char* what;
        AdFormat format;
        const char* unit;
        double fill;
        bool reachable;
        std::string expected;
    };
    const Case cases[] = {
        {"fills", AdFormat::Interstitial, kInter, 1, true, std::string("Interstitial.Loaded ") + kInter},
        {"no fill", AdFormat::Rewarded, kReward, 0, true, std::string("Rewarded.LoadFailed ") + kReward + " NoFill"},
        {"no network", AdFormat::Interstitial, kInter, 1, false,
         std::string("Interstitial.LoadFailed ") + kInter + " NoNetwork"},
        {"unit of another format", AdFormat::Interstitial, kReward, 1, true,
         std::string("Interstitial.LoadFailed ") + kReward + " InvalidAdUnit"},
        {"unconfigured unit", AdFormat::RewardedInterstitial, "", 1, true,
         "RewardedInterstitial.LoadFailed  InvalidAdUnit"},
    };
    // Each case starts the services afresh, so fill rate, reachability and ready ads do not leak
    // into the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start(BaseSettings(dir));
        for (int f = 0; f < kAdFormatCount; ++f) Listen(static_cast<AdFormat>(f));
        net().SetFillRate(c.fill);
        services->localNetwork()->SetReachable(c.reachable);
        ads().Load(c.format, c.unit);
        // A wrong unit is refused by the next frame without waiting out the latency. The other
        // cases must stay silent for 0.4 s and answer in the fifth frame, even when there is no
        // network.
        if (std::string(c.what) != "unit of another format" && std::string(c.what) != "unconfigured unit") {
            Frames(4);
            EXPECT_TRUE(log.empty()) << "answered before the load latency";
        }
        Frames(1);
        EXPECT_EQ(Take(), std::vector<std::string>{c.expected});
        // "LoadFailed" does not contain "Loaded", so this search tells the one successful case
        // from the failures.
        EXPECT_EQ(ads().IsReady(c.format, c.unit), c.expected.find("Loaded") != std::string::npos);
    }
}

TEST_F(LocalAdNetworkTest, TheFillDrawComesFromTheEngineRandomSoTheSameSeedRepeats) {
    // Plays 40 loads at a fill rate of one half and returns one character per load, F for filled
    // and - for not.
    auto run = [&](std::uint32_t seed) {
        Start(BaseSettings(dir), seed);
        for (int f = 0; f < kAdFormatCount; ++f) Listen(static_cast<AdFormat>(f));
        net().SetFillRate(0.5);
        std::string outcomes;
        for (int i = 0; i < 40; ++i) {
            LoadNow(AdFormat::Interstitial, kInter);
            outcomes += ads().IsReady(AdFormat::Interstitial, kInter) ? 'F' : '-';
            if (ads().IsReady(AdFormat::Interstitial, kInter)) {
                // The ad has to be used up, since a load while one is ready asks for nothing new
                // and would make no fresh draw. The 21 frames then let it play to its end.
                ads().Show(AdFormat::Interstitial, kInter, "p");
                Frames(21);
            }
        }
        Take();
        return outcomes;
    };
    const std::string a = run(11);
    EXPECT_EQ(a, run(11));
    EXPECT_NE(a, run(12));
    const auto fills = std::count(a.begin(), a.end(), 'F');
    // With 40 draws at one half about 20 fills are expected; the wide bounds of 9 to 31 only rule
    // out a rate that is ignored.
    EXPECT_GT(fills, 8);
    EXPECT_LT(fills, 32);
}

TEST_F(LocalAdNetworkTest, ARewardedAdWatchedToTheEndPaysThenCloses) {
    auto* probe = engine->world().CreateObject("probe")->AddComponent<PauseProbe>();
    LoadNow(AdFormat::Rewarded, kReward);
    Take();
    // Set after the load, yet the ad already in hand must pay this amount when it is shown.
    net().SetRevenue(AdFormat::Rewarded, 0.75);
    ads().Show(AdFormat::Rewarded, kReward, "video_revive");
    EXPECT_TRUE(log.empty()) << "events never come from inside the call";
    // The ad is used up by the call itself, before its Displayed event arrives.
    EXPECT_FALSE(ads().IsReady(AdFormat::Rewarded, kReward));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{std::string("Rewarded.Displayed ") + kReward + " video_revive",
                                                std::string("Rewarded.RevenuePaid ") + kReward}));
    // The world was paused when the ad opened, and the resume must not come before it closes.
    EXPECT_EQ(probe->seen, std::vector<bool>{true});
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0].adUnitIdentifier, kReward);
    EXPECT_EQ(revenue[0].networkName, "LocalNetwork");
    EXPECT_EQ(revenue[0].placement, "video_revive");
    EXPECT_DOUBLE_EQ(revenue[0].revenue, 0.75);
    // With the frame above this makes 19 frames, or 1.9 s, just short of the ad's end.
    Frames(18);
    EXPECT_TRUE(log.empty()) << "still playing";
    Frames(2);  // 2 s of real time after the show
    // The reward comes before Hidden, so a listener that acts on closing already knows whether it
    // was earned.
    EXPECT_EQ(Take(), (std::vector<std::string>{std::string("Rewarded.RewardReceived ") + kReward,
                                                std::string("Rewarded.Hidden ") + kReward}));
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(net().IsShowingFullscreenAd());
}

TEST_F(LocalAdNetworkTest, ASkippedAdClosesWithoutReward) {
    // Two ways to lose the reward: the first pass lets an ad run its length with watching to the
    // end turned off, the second cuts short an ad that would have paid.
    for (bool skipNow : {false, true}) {
        SCOPED_TRACE(skipNow ? "SkipCurrentAd" : "not watched to the end");
        LoadNow(AdFormat::Rewarded, kReward);
        net().SetWatchToEnd(skipNow);
        ads().Show(AdFormat::Rewarded, kReward, "video_heal");
        Frames(1);
        if (skipNow) net().SkipCurrentAd();
        // A skip closes the ad in the next frame, while the unwatched ad needs its full two
        // seconds.
        Frames(skipNow ? 1 : 20);
        const auto events = Take();
        EXPECT_EQ(events.back(), std::string("Rewarded.Hidden ") + kReward);
        EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                [](const std::string& e) { return e.find("RewardReceived") != std::string::npos; }),
                  0);
        Frames(25);  // a skipped ad's planned end passes quietly
        EXPECT_TRUE(Take().empty());
    }
}

TEST_F(LocalAdNetworkTest, ShowingWithoutAReadyAdOrOverAPlayingOneFailsToDisplay) {
    ads().Show(AdFormat::Interstitial, kInter, "inter_ingame");
    Frames(1);
    EXPECT_EQ(Take(), std::vector<std::string>{std::string("Interstitial.DisplayFailed ") + kInter + " AdNotReady"});

    LoadNow(AdFormat::Interstitial, kInter);
    LoadNow(AdFormat::AppOpen, kAppOpen);
    Take();
    ads().Show(AdFormat::Interstitial, kInter, "inter_ingame");
    // Both shows fall in the same frame, so the second is turned down although the first has not
    // yet reported Displayed.
    ads().Show(AdFormat::AppOpen, kAppOpen, "");
    Frames(1);
    const auto events = Take();
    // The interstitial's own events are in this batch too, so the failure is searched for without
    // fixing its place among them.
    EXPECT_NE(std::find(events.begin(), events.end(),
                        std::string("AppOpen.DisplayFailed ") + kAppOpen + " FullscreenAdAlreadyShowing"),
              events.end());
    EXPECT_TRUE(ads().IsReady(AdFormat::AppOpen, kAppOpen)) << "a failed display keeps the ad";
    Frames(20);
    EXPECT_EQ(Take(), std::vector<std::string>{std::string("Interstitial.Hidden ") + kInter})
        << "an interstitial pays no reward";
}

TEST_F(LocalAdNetworkTest, ALoadWhileLoadingOrLoadedAsksNothingNew) {
    ads().Load(AdFormat::Interstitial, kInter);
    ads().Load(AdFormat::Interstitial, kInter);
    Frames(5);
    ads().Load(AdFormat::Interstitial, kInter);
    Frames(5);
    EXPECT_EQ(Take(), std::vector<std::string>{std::string("Interstitial.Loaded ") + kInter});
    // The counter records calls, not loads started: three requests, one Loaded event.
    EXPECT_EQ(net().LoadRequests(kInter), 3);
}

TEST_F(LocalAdNetworkTest, ClicksOnAPlayingAdAreReported) {
    LoadNow(AdFormat::Interstitial, kInter);
    ads().Show(AdFormat::Interstitial, kInter, "inter_respawn");
    Frames(1);
    // Drops the loading and opening events so that only the click is left to compare.
    Take();
    net().Click(kInter);
    Frames(1);
    EXPECT_EQ(Take(), std::vector<std::string>{std::string("Interstitial.Clicked ") + kInter});
}

TEST_F(LocalAdNetworkTest, ABannerPaysOneImpressionPerLoadWhileVisibleAndRefreshes) {
    ServiceSettings s = BaseSettings(dir);
    s.ads.bannerRefreshSeconds = 3;
    Start(s);
    Listen(AdFormat::Banner);
    // Creating the view starts its first load, so no Load call is needed, but the view stays
    // hidden until it is shown.
    ads().CreateAdView(AdFormat::Banner, kBanner, AdViewPosition::BottomCenter);
    ads().SetAdViewBackgroundColor(kBanner, Color{0, 0, 0, 0});
    Frames(5);
    EXPECT_EQ(Take(), std::vector<std::string>{std::string("Banner.Loaded ") + kBanner}) << "hidden: no impression";
    ads().ShowAdView(kBanner);
    Frames(1);
    // The impression is paid when the loaded ad first becomes visible, not when it loads.
    EXPECT_EQ(Take(), std::vector<std::string>{std::string("Banner.RevenuePaid ") + kBanner});
    EXPECT_TRUE(net().IsAdViewVisible(kBanner));
    EXPECT_EQ(net().AdViewBackgroundColor(kBanner), (Color{0, 0, 0, 0}));
    ads().HideAdView(kBanner);
    ads().ShowAdView(kBanner);
    Frames(1);
    EXPECT_TRUE(Take().empty()) << "the same ad shown again is no new impression";
    // These bring the total since creation to 36 frames, or 3.6 s: past one refresh and well short
    // of a second, so exactly one new load and one payment appear.
    Frames(29);  // the refresh at 3 s loads a new ad, and its impression is paid
    EXPECT_EQ(Take(), (std::vector<std::string>{std::string("Banner.Loaded ") + kBanner,
                                                std::string("Banner.RevenuePaid ") + kBanner}));
    EXPECT_DOUBLE_EQ(revenue.back().revenue, 0.0005);
    ads().HideAdView(kBanner);
    EXPECT_FALSE(net().IsAdViewVisible(kBanner));
}

// A listener that shows the next ad from the previous one's Hidden event: the closing ad's
// events keep describing it, and the next one's carry its own placement.
TEST_F(LocalAdNetworkTest, AnAdShownFromTheLastOnesHiddenEventKeepsEachAdsDescription) {
    LoadNow(AdFormat::Interstitial, kInter);
    LoadNow(AdFormat::Rewarded, kReward);
    std::vector<std::string> hidden;
    ads().events(AdFormat::Interstitial).Hidden.Subscribe([&](const std::string& id, const AdInfo& info) {
        // Show and Load run before info is read on purpose. If the network described ads through
        // one shared record, the line below would already name video_next.
        ads().Show(AdFormat::Rewarded, kReward, "video_next");
        ads().Load(AdFormat::Interstitial, kInter);
        hidden.push_back(id + " " + info.placement + " " + info.adUnitIdentifier);
    });
    Take();
    ads().Show(AdFormat::Interstitial, kInter, "inter_end_mission");
    // Long enough for the interstitial to close and for the ad shown from its handler to report
    // Displayed.
    Frames(22);
    EXPECT_EQ(hidden, std::vector<std::string>{std::string(kInter) + " inter_end_mission " + kInter});
    const auto events = Take();
    EXPECT_NE(std::find(events.begin(), events.end(), std::string("Rewarded.Displayed ") + kReward + " video_next"),
              events.end());
    ASSERT_EQ(revenue.size(), 2u);
    EXPECT_EQ(revenue[0].placement, "inter_end_mission");
    EXPECT_EQ(revenue[1].placement, "video_next");
    EXPECT_EQ(revenue[1].adUnitIdentifier, kReward);
    // The load asked for in the handler answers after half a second, well before the rewarded ad
    // ends, which fixes the order below.
    Frames(20);
    EXPECT_EQ(Take(), (std::vector<std::string>{std::string("Interstitial.Loaded ") + kInter,
                                                std::string("Rewarded.RewardReceived ") + kReward,
                                                std::string("Rewarded.Hidden ") + kReward}));
}

TEST_F(LocalAdNetworkTest, ReplacedNetworksDropTheirWaitingAnswers) {
    ads().Load(AdFormat::Interstitial, kInter);
    services->SetAds(nullptr);  // a fresh local network
    // One second is twice the load latency, so an answer still held by the old network would have
    // come by now.
    Frames(10);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(services->ads().IsReady(AdFormat::Interstitial, kInter));
}

// The show records name their placements from the network's kept text; more and longer names
// than that text has room for must still read back as shown, the first ones too.
TEST_F(LocalAdNetworkTest, ShowRecordsKeepEveryPlacementsName) {
    std::vector<std::string> shown;
    for (int i = 0; i < 60; ++i) {
        // Names are 51 or 52 characters long and repeat after 45, so show 45 uses the name of show
        // 0 again. That covers both new text and text seen before.
        shown.push_back("placement_" + std::to_string(i % 45) + std::string(40, 'x'));
        LoadNow(AdFormat::Interstitial, kInter);
        ads().Show(AdFormat::Interstitial, kInter, shown.back());
        Frames(21);
    }
    ASSERT_EQ(net().shows().size(), shown.size());
    // Compared only after the last show, so an early name that was moved or overwritten by later
    // ones is caught here.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(net().shows()[i].placement, shown[i]) << i;
        EXPECT_EQ(net().shows()[i].adUnitId, kInter);
        EXPECT_EQ(net().shows()[i].format, AdFormat::Interstitial);
    }
}

}  // namespace
}  // namespace oc::testing
