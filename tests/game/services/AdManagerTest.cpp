/*
 * Sends rewarded, interstitial, banner and app-open requests through the game's ad code to a local
 * network and checks the payments, pop-ups, events and revenue reports that come back. A test
 * calls Start first to build the engine and services, then StartAnalytics if it needs the game's
 * events, then StartAds or its own instantiate and Init steps. Requests return a status at once,
 * but videos, loads and retries advance only while frames are stepped, so their results are
 * checked after Seconds. Reward requests share one pending callback, so a later request can take
 * the payment of an earlier one.
 */
#include <cmath>
#include <vector>

#include "AdsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/services/IAdsManager.h"
#include "game/services/MarlinAdManager.h"
#include "game/core/PopupDialogCanvas.h"
#include "game/services/RewardAdStatus.h"
#include "game/services/SdkManager.h"
#include "platform/services/LocalNetworkReachability.h"

namespace adstest {
namespace {

using Marlin::MarlinAdManager;
using Marlin::PopupDialogCanvas;

// The two vectors collect every value a reward callback receives, so their size counts payments
// and their content shows what was passed. Two are needed to tell which of two callers was paid.
class AdManagerTest : public AdsFixture {
protected:
    std::vector<int> paid1, paid2;
    // The callback holds a reference to the vector, so it must be given one that outlives the ad,
    // such as the fixture's own members.
    std::function<void(int)> Pay(std::vector<int>& into) {
        return [&into](int r) { into.push_back(r); };
    }
    // Returns an empty string when there is no dialog, when it is hidden or when it has no label,
    // so text left in a closed pop-up is not taken for a new message.
    std::string DialogText() {
        PopupDialogCanvas* d = PopupDialogCanvas::Instance();
        return d && d->isShow && d->text ? d->text->text() : "";
    }
};

TEST_F(AdManagerTest, ARewardedVideoPaysOnceAfterItIsWatchedAndLogsThePlacement) {
    Start();
    StartAnalytics();
    // StartAds is not used because it calls Init once by itself, while this test needs to repeat
    // the calls before any time has passed.
    engine->assets().Instantiate("Prefab/Ads/PfAdManager");
    // Closing the consent pop-up starts the ads, and the loading screen's first frame starts
    // them again, before the SDK is up.
    AdManager::Instance()->Init();
    AdManager::Instance()->Init();
    Mediation()->Init();
    Seconds(3);
    ASSERT_TRUE(Mediation()->IsLoadRewardedAd());
    const int status = MarlinAdManager::ShowAdsReward(Pay(paid1), "video_revive", true);
    EXPECT_EQ(status, static_cast<int>(RewardAdStatus::ShowVideoReward));
    // The fixture's videos last 2 s, so one second in the video is still playing, and after two
    // more it has ended and paid.
    Seconds(1);
    EXPECT_TRUE(paid1.empty()) << "nothing before the video ends";
    Seconds(2);
    EXPECT_EQ(paid1, std::vector<int>{1});
    EXPECT_EQ(analytics().Count("video_revive"), 1);
    const oc::AnalyticsEvent* watch = analytics().Last("event_watch_video");
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(std::get<std::string>(watch->parameters.at(0).value), "video_revive");
    Seconds(1);
    EXPECT_TRUE(Mediation()->IsLoadRewardedAd()) << "the next video was loaded after the dismissal";
    EXPECT_EQ(paid1.size(), 1u);
}

TEST_F(AdManagerTest, ASkippedVideoPaysNothing) {
    Start([](oc::ServiceSettings& s) { s.ads.watchToEnd = false; });
    StartAds();
    MarlinAdManager::ShowAdsReward(Pay(paid1), "video_heal", true);
    Seconds(3);
    EXPECT_TRUE(paid1.empty());
    // The log line shows that a video did open and close, so the empty list above is not merely
    // the result of an ad that never played.
    EXPECT_TRUE(Logged("Rewarded ad dismissed"));
}

TEST_F(AdManagerTest, ALateRewardFromTheFirstAdPaysTheSecondCaller) {
    Start();
    StartAds();
    MarlinAdManager::ShowAdsReward(Pay(paid1), "video_revive", true);
    // A quarter of the 2 s video, so the second request arrives while the first is still on
    // screen.
    Seconds(0.5);
    // The video is playing, so the second request takes the substitute interstitial, which
    // cannot show over it, but its callback replaces the first one.
    const int second = MarlinAdManager::ShowAdsReward(Pay(paid2), "video_heal", true);
    EXPECT_EQ(second, static_cast<int>(RewardAdStatus::ShowInterstitialReward));
    Seconds(3);
    EXPECT_TRUE(paid1.empty());
    EXPECT_EQ(paid2, std::vector<int>{1});
    // The substitute never played, so it leaves nothing to pay on a later interstitial.
    ASSERT_TRUE(Mediation()->IsLoadInterstitial());
    // An ordinary interstitial would expose a payment still pending from the substitute. It plays
    // to its end here and paid2 must stay at one entry.
    MarlinAdManager::ShowInterstitial("inter_end_mission");
    Seconds(3);
    EXPECT_EQ(Shows(oc::AdFormat::Interstitial, "inter_end_mission"), 1);
    EXPECT_EQ(paid2.size(), 1u);
}

TEST_F(AdManagerTest, ASubstituteInterstitialPaysOnceAndTheNextInterstitialPaysNothing) {
    // No rewarded unit: videos never load.
    Start([](oc::ServiceSettings& s) { s.ads.rewardedAdUnitId.clear(); });
    StartAnalytics();
    StartAds();
    ASSERT_TRUE(Mediation()->IsLoadInterstitial());
    const int status = MarlinAdManager::ShowAdsReward(Pay(paid1), "video_refill_ammo", true);
    EXPECT_EQ(status, static_cast<int>(RewardAdStatus::ShowInterstitialReward));
    EXPECT_EQ(DialogText(), "") << "no pop-up when the substitute shows";
    EXPECT_EQ(analytics().Count("Monetize_no_reward"), 1);
    Seconds(3);
    EXPECT_EQ(paid1, std::vector<int>{1});
    EXPECT_EQ(analytics().Count("video_refill_ammo"), 0) << "the substitute logs nothing";
    // The substitute runs under the placement of the reward request, not under a name of its own.
    EXPECT_EQ(Shows(oc::AdFormat::Interstitial, "video_refill_ammo"), 1);

    // Gives the next interstitial time to load, which takes 0.2 s in this fixture.
    Seconds(1);
    MarlinAdManager::ShowInterstitial("inter_end_mission");
    Seconds(3);
    EXPECT_EQ(Shows(oc::AdFormat::Interstitial, "inter_end_mission"), 1);
    EXPECT_EQ(paid1.size(), 1u) << "an ordinary interstitial pays nothing";
}

TEST_F(AdManagerTest, FailuresShowTheirMessageLogTheirEventsAndNeverCallBack) {
    // A fill rate of 0 makes every load fail, so both the video and its substitute are missing.
    Start([](oc::ServiceSettings& s) { s.ads.fillRate = 0; });
    StartAnalytics();
    StartAds();
    int status = MarlinAdManager::ShowAdsReward(Pay(paid1), "video_bribe", true);
    EXPECT_EQ(status, static_cast<int>(RewardAdStatus::NoVideoNoInterstitialReward));
    EXPECT_EQ(DialogText(), "No Video!");
    for (const char* e : {"Monetize_no_reward", "Monetize_no_interstitial", "Monetize_no_reward_no_interstitial"})
        EXPECT_EQ(analytics().Count(e), 1) << e;
    // Closed before the next request, so the second message can only come from that request.
    PopupDialogCanvas::Instance()->btnClose->Click();
    EXPECT_FALSE(PopupDialogCanvas::Instance()->isShow);

    // The ads are still missing as well, so the checks below show that having no connection takes
    // precedence over having no video.
    oc::Services::Instance().localNetwork()->SetReachable(false);
    status = MarlinAdManager::ShowAdsReward(Pay(paid1), "video_bribe", true);
    EXPECT_EQ(status, static_cast<int>(RewardAdStatus::NoInternet));
    EXPECT_EQ(DialogText(), "No Internet!");
    EXPECT_EQ(analytics().Count("Monetize_reward_no_internet"), 1);
    EXPECT_EQ(analytics().Count("Monetize_interstitial_no_internet"), 1);
    // Long enough for a whole ad, so a late callback would be caught too.
    Seconds(3);
    EXPECT_TRUE(paid1.empty());

    // A plain interstitial that is not loaded asks for one and logs its event.
    const int before = network().LoadRequests(settings.ads.interstitialAdUnitId);
    MarlinAdManager::ShowInterstitial("inter_respawn");
    EXPECT_EQ(network().LoadRequests(settings.ads.interstitialAdUnitId), before + 1);
    // One from the first failed video and one from this call. The request made without a
    // connection logged its own event names instead. The network is still unreachable here, yet
    // the plain interstitial logs the ordinary event.
    EXPECT_EQ(analytics().Count("Monetize_no_interstitial"), 2);
    EXPECT_EQ(Shows(oc::AdFormat::Interstitial), 0);
}

TEST_F(AdManagerTest, WithoutAnalyticsStartedNoEventIsSentButTheMessageStillShows) {
    Start([](oc::ServiceSettings& s) { s.ads.fillRate = 0; });
    // StartAnalytics is left out on purpose, and that is the only difference from the first
    // failure case above.
    StartAds();
    MarlinAdManager::ShowAdsReward(Pay(paid1), "video_bribe", true);
    EXPECT_EQ(DialogText(), "No Video!");
    EXPECT_EQ(analytics().Count("Monetize_no_reward"), 0);
}

TEST_F(AdManagerTest, ThePseudoAdOnlySignalsACloseAndUnknownKindsFail) {
    Start();
    AdManager* ads = StartAds();
    int closed = 0;
    // Kind 0 runs the close callback inside the call itself: no frame is stepped before closed is
    // compared with 1.
    EXPECT_TRUE(ads->ShowInterstitial("x", 0, nullptr, [&] { ++closed; }, nullptr, nullptr));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads->ShowInterstitial("x", 7));
    EXPECT_FALSE(ads->HideInterstitial(1));
    EXPECT_TRUE(ads->HideBanner(0));
    EXPECT_TRUE(ads->ShowBanner(0));
    // Neither format reached the network. App-open ads are left out of the sum because one may
    // show by itself at start-up.
    EXPECT_EQ(Shows(oc::AdFormat::Interstitial) + Shows(oc::AdFormat::Rewarded), 0);
}

TEST_F(AdManagerTest, TheRegistryKeepsTheFirstAdvertisementServiceAndASecondManagerGoes) {
    Start();
    // A short settling time is enough, since the test needs the manager to be registered but no ad
    // to be loaded.
    AdManager* ads = StartAds(0.1);
    using KestrelTeam::Sdk::Services::Interfaces::ServiceType;
    using KestrelTeam::Sdk::Services::Manager::SdkManager;
    EXPECT_EQ(SdkManager::Instance().AdsManager(), ads);
    oc::Object* other = engine->world().CreateObject("Other");
    auto* second = other->AddComponent<AdManager>();
    // The reference turns false once the object is destroyed, whereas the raw pointer could not be
    // tested after that.
    oc::Ref<oc::Object> otherRef(other);
    Frames(1);
    EXPECT_FALSE(otherRef) << "a second copy destroys its own object";
    EXPECT_EQ(AdManager::Instance(), ads);
    (void)second;
    // A service of the wrong kind leaves its slot empty; unregistering a stranger changes nothing.
    oc::Object* plain = engine->world().CreateObject("Plain");
    auto* label = plain->AddComponent<oc::Label>();
    SdkManager::Instance().RegisterService(ServiceType::MORE_GAME, label);
    EXPECT_EQ(SdkManager::Instance().MoreGamesManager(), nullptr);
    // The slot is cleared only for the service that occupies it, so passing another component
    // leaves the ad manager registered.
    SdkManager::Instance().UnregisterService(ServiceType::ADVERTISEMENT, label);
    EXPECT_EQ(SdkManager::Instance().AdsManager(), ads);
    // Destroying the real manager must clear both the registry slot and the static instance, or
    // later callers would be handed a dead object. The step after it lets the destruction take
    // effect.
    engine->world().Destroy(&ads->object());
    Frames(1);
    EXPECT_EQ(SdkManager::Instance().AdsManager(), nullptr);
    EXPECT_EQ(AdManager::Instance(), nullptr);
}

// --- the mediation controller ---

TEST_F(AdManagerTest, FailedLoadsBackOffTwoFourEightUpToSixtyFourSeconds) {
    // With no load latency, the gap between two failures is the retry delay alone.
    Start([](oc::ServiceSettings& s) {
        s.ads.fillRate = 0;
        s.ads.loadLatencySeconds = 0;
    });
    engine->assets().Instantiate("Prefab/Ads/PfAdManager");
    std::vector<double> failures;
    // Subscribed before Init so the very first failure is recorded, and to interstitials only, so
    // failures of other formats do not mix into the gaps.
    network().events(oc::AdFormat::Interstitial).LoadFailed.Subscribe([&](const std::string&, const oc::AdError&) {
        failures.push_back(engine->time().time());
    });
    AdManager::Instance()->Init();
    // The seven expected delays add up to 190 s, with 2 s before them for start-up and 1 s after
    // them for slack. Steps of 0.05 s keep the run shorter than the default frame would, and the
    // tolerance of 0.11 is just over two such steps.
    Seconds(2 + 2 + 4 + 8 + 16 + 32 + 64 + 64 + 1, 0.05);
    // Seven gaps need eight failures, and the loop below reads up to index 7.
    ASSERT_GE(failures.size(), 8u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(failures[i + 1] - failures[i], expected[i], 0.11) << "after failure " << i + 1;
    EXPECT_EQ(MediationController::RetryDelaySeconds(1), 2);
    // The delay doubles from 2 s and stops at 64 s, which is the sixth step. Attempt 40 must give
    // the same 64 rather than a huge or overflowing number.
    EXPECT_EQ(MediationController::RetryDelaySeconds(40), 64);
}

TEST_F(AdManagerTest, ALoadResetsTheRetryCounter) {
    Start([](oc::ServiceSettings& s) { s.ads.fillRate = 0; });
    // Start-up takes 0.1 s and a load 0.2 s, so the first failure falls well inside 2.5 s and the
    // counter has left 0.
    StartAds(2.5);
    EXPECT_GE(Mediation()->interstitialRetryAttempt, 1);
    network().SetFillRate(1);
    // A retry may already be waiting, but for at most 64 s, so 70 s covers that wait and the load
    // after it.
    Seconds(70);
    EXPECT_EQ(Mediation()->interstitialRetryAttempt, 0);
    EXPECT_EQ(Mediation()->rewardedRetryAttempt, 0);
    EXPECT_TRUE(Mediation()->IsLoadInterstitial());
}

TEST_F(AdManagerTest, EveryPaidImpressionIsReportedToAnalyticsAndAttributionInOrder) {
    Start([](oc::ServiceSettings& s) { s.ads.countryCode = "DE"; });
    StartAds();
    // Analytics was never started: the revenue report does not wait for it.
    MarlinAdManager::ShowInterstitial("inter_end_mission");
    Seconds(0.5);
    const oc::AnalyticsEvent* e = nullptr;
    // Other ads may have logged the same event, so the placement, which is the sixth parameter,
    // picks out this one.
    for (const auto& ev : analytics().events())
        if (ev.name == "ad_impression_kestrel" && !ev.parameters.empty() &&
            std::get<std::string>(ev.parameters[5].value) == "inter_end_mission")
            e = &ev;
    ASSERT_NE(e, nullptr);
    // The order is part of the check, because the values below are read by position.
    const char* names[] = {"ad_platform", "ad_source", "ad_unit_name", "currency",
                           "value", "placement", "country_code", "ad_format"};
    ASSERT_EQ(e->parameters.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(e->parameters[i].name, names[i]);
    EXPECT_EQ(std::get<std::string>(e->parameters[0].value), settings.ads.mediationPlatform);
    EXPECT_EQ(std::get<std::string>(e->parameters[1].value), settings.ads.networkName);
    EXPECT_EQ(std::get<std::string>(e->parameters[2].value), settings.ads.interstitialAdUnitId);
    EXPECT_EQ(std::get<std::string>(e->parameters[3].value), "USD");
    EXPECT_DOUBLE_EQ(std::get<double>(e->parameters[4].value), settings.ads.interstitialRevenue);
    EXPECT_EQ(std::get<std::string>(e->parameters[6].value), "DE");
    // The format is sent as an empty string rather than left out, so the event still has eight
    // parameters. The ad_type entry of the attribution report below is empty in the same way.
    EXPECT_EQ(std::get<std::string>(e->parameters[7].value), "");

    const oc::AdRevenueReport* r = nullptr;
    // The size is tested first, so that index 3 is read only in reports that have four entries.
    for (const auto& rep : attribution().revenueReports())
        if (rep.extra.size() == 4 && rep.extra[3].second == "inter_end_mission") r = &rep;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->currency, "USD");
    EXPECT_DOUBLE_EQ(r->revenue, settings.ads.interstitialRevenue);
    const oc::StringParameters extra = {{"country", "DE"},
                                        {"ad_unit", settings.ads.interstitialAdUnitId},
                                        {"ad_type", ""},
                                        {"placement", "inter_end_mission"}};
    EXPECT_EQ(r->extra, extra);
    EXPECT_EQ(attribution().Count("event_interstitial_ad_impression"), 1);
    EXPECT_TRUE(Logged("Banner ad revenue paid"));
}

TEST_F(AdManagerTest, TheBannerShowsTransparentAtTheBottomAndTheSdkGetsKeyAndDevice) {
    Start();
    StartAds();
    const std::string& banner = settings.ads.bannerAdUnitId;
    EXPECT_TRUE(network().IsAdViewVisible(banner));
    // An alpha of 0 means the banner's background does not cover what lies behind it.
    EXPECT_EQ(network().AdViewBackgroundColor(banner).a, 0.0f);
    EXPECT_EQ(network().sdkKey(), settings.ads.sdkKey);
    // The comparison above would also hold for two empty strings, so the key is checked for
    // content as well.
    EXPECT_FALSE(network().sdkKey().empty()) << "the key comes from the content's settings";
    EXPECT_EQ(network().userId(), settings.attribution.deviceId);
    // The toggle hides a visible banner, and ShowBanner must then bring it back.
    Mediation()->ToggleBannerVisibility();
    EXPECT_FALSE(network().IsAdViewVisible(banner));
    EXPECT_TRUE(AdManager::Instance()->ShowBanner(0));
    EXPECT_TRUE(network().IsAdViewVisible(banner));
}

TEST_F(AdManagerTest, AppOpenAdsShowAtStartAndOnReturnOnlyWhenLoaded) {
    // The test pauses and resumes by hand, so showing an ad must not pause the application by
    // itself and add returns of its own.
    Start([](oc::ServiceSettings& s) { s.ads.showPausesApplication = false; });
    // The ad is ready after about 0.3 s and plays for 2 s, so at 1 s it is still the first and
    // only one.
    StartAds(1);
    EXPECT_EQ(Shows(oc::AdFormat::AppOpen), 1) << "the start-up ad shows as soon as it arrives";
    Seconds(4);  // it closes; the next one loads

    const std::string& unit = settings.ads.appOpenAdUnitId;
    ASSERT_TRUE(network().IsReady(oc::AdFormat::AppOpen, unit));
    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(false);
    EXPECT_EQ(Shows(oc::AdFormat::AppOpen), 2) << "a loaded one shows on return";

    // Returning while none is loaded only asks for one.
    network().SetFillRate(0);
    Seconds(3);  // the second one closes; loading the next fails
    ASSERT_FALSE(network().IsReady(oc::AdFormat::AppOpen, unit));
    const int requests = network().LoadRequests(unit);
    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(false);
    EXPECT_EQ(Shows(oc::AdFormat::AppOpen), 2);
    EXPECT_EQ(network().LoadRequests(unit), requests + 1);

    // Returning from one of our interstitials never shows one.
    network().SetFillRate(1);
    Seconds(1);
    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(false);  // loads one, which waits for the next return
    // Longer than the 64 s maximum retry delay, so an interstitial is loaded again even if its
    // loads failed while the fill rate was 0.
    Seconds(70);
    ASSERT_TRUE(network().IsReady(oc::AdFormat::AppOpen, unit));
    EXPECT_EQ(Shows(oc::AdFormat::AppOpen), 2);
    ASSERT_TRUE(Mediation()->IsLoadInterstitial());
    MarlinAdManager::ShowInterstitial("inter_respawn");
    // An app-open ad is loaded at this point, as asserted above, so the unchanged count comes from
    // the interstitial being on screen and not from having nothing to show.
    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(false);
    EXPECT_EQ(Shows(oc::AdFormat::AppOpen), 2);
    // No frame has been stepped since the interstitial was requested, so the flag must be down as
    // soon as the application has returned, without waiting for the ad to close.
    EXPECT_FALSE(Mediation()->isAdsShowing);
}

}  // namespace
}  // namespace adstest
