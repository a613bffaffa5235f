/*
 * Turns the ad SDK's events into reloads, retries, rewards and revenue reports. Init copies the
 * settings, subscribes to the SDK's start event and only then starts the SDK; OnSdkInitialized
 * sets up app-open ads and the formats that TypeAdsUse asks for. From there events drive the
 * loads: a dismissed or undisplayable interstitial or video requests the next one, and a failed
 * load retries after a growing delay. The methods that show these two set isAdsShowing, which
 * OnApplicationPause reads and clears on the next return to the game.
 */
#include "game/services/MediationController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsRevenueAds.h"
#include "platform/services/Services.h"

OC_REGISTER_COMPONENT(MediationController)

using oc::AdError;
using oc::AdFormat;
using oc::AdInfo;

namespace {
constexpr const char* kInterstitialRetry = "RetryInterstitial";
constexpr const char* kRewardedRetry = "RetryRewarded";
}  // namespace

void MediationController::DeclareFields(oc::Fields<MediationController>& f) {
    f.Add("adsManager", &MediationController::adsManager);
    f.Add("TypeAdsUse", &MediationController::TypeAdsUse);
}

// The delay is 1 << attempts with attempts held to 0..6, so 3 failures give 8 s, and 6 or more
// give 64 s. The clamp also keeps the shift away from negative or oversized counts, which would be
// undefined.
double MediationController::RetryDelaySeconds(int attempts) {
    return static_cast<double>(1 << std::clamp(attempts, 0, kMaxRetryExponent));
}

oc::IAdMediationSdk& MediationController::Sdk() const { return oc::Services::Instance().ads(); }

// Every SDK handler holds this weakly: the SDK outlives scenes, the controller may not.
#define OC_SELF_OR_RETURN \
    if (!self) return;    \
    MediationController& me = *self

void MediationController::Init() {
    // A second run would subscribe to the start event again and schedule another first load.
    if (initialized_) return;
    initialized_ = true;
    const auto& settings = oc::Services::Instance().settings().ads;
    sdkKey_ = settings.sdkKey;
    AppOpenAdUnitId = settings.appOpenAdUnitId;
    InterstitialAdUnitId = settings.interstitialAdUnitId;
    RewardedAdUnitId = settings.rewardedAdUnitId;
    BannerAdUnitId = settings.bannerAdUnitId;
    RewardedInterstitialAdUnitId = settings.rewardedInterstitialAdUnitId;
    MRecAdUnitId = settings.mrecAdUnitId;

    const oc::Ref<MediationController> self(this);
    oc::IAdMediationSdk& sdk = Sdk();
    // Subscribed before Initialize, so the event is not missed however early the SDK raises it.
    sdk.Initialized.Subscribe([self](const oc::SdkConfiguration& config) {
        OC_SELF_OR_RETURN;
        me.OnSdkInitialized(config.countryCode);
    });
    // The attribution device id serves as the SDK's user id; like the key, it is set before
    // Initialize.
    sdk.SetUserId(oc::Services::Instance().attribution().DeviceId());
    sdk.SetSdkKey(sdkKey_);
    sdk.Initialize();
    StartRoutine(FirstLoad());
}

// The wait counts from Init, not from the SDK's start event, and both formats are requested
// whatever TypeAdsUse says. SetUpInterstitials and SetUpRewardedAds only subscribe handlers, so
// this is what sets the load cycle going.
oc::Routine MediationController::FirstLoad() {
    co_await oc::WaitSeconds(kFirstLoadDelaySeconds);
    LoadInterstitial();
    LoadRewardedAd();
}

void MediationController::OnSdkInitialized(const std::string& countryCode) {
    // Stored before any handler is set up, because ReportRevenue puts it into each report.
    countryCode_ = countryCode;
    // App-open ads have no flag test here: they are set up for any value of TypeAdsUse.
    SetUpAppOpenAds();
    oc::Log::Info("Mediation SDK initialized");
    if (HasTypeAds(TypeAdsUse, TypeAds::Inter)) SetUpInterstitials();
    if (HasTypeAds(TypeAdsUse, TypeAds::Reward)) SetUpRewardedAds();
    if (HasTypeAds(TypeAdsUse, TypeAds::Inter_Reward)) LoadRewardedInterstitial();
    if (HasTypeAds(TypeAdsUse, TypeAds::Banner)) SetUpBanner();
    // Unlike the banner, no ShowAdView follows; isMRecShowing stays false, so the first
    // ToggleMRecVisibility call asks for the view to be shown.
    if (HasTypeAds(TypeAdsUse, TypeAds::MRec)) Sdk().CreateAdView(AdFormat::MRec, MRecAdUnitId, oc::AdViewPosition::BottomCenter);
}

// Reached in two ways: a video's RewardReceived event, or the dismissal of an interstitial that
// stood in for a video. Without an ad manager or a callback nothing is paid.
void MediationController::PayReward() {
    if (adsManager && adsManager->onGetReward) adsManager->onGetReward(1);
}

// --- interstitials ---

void MediationController::SetUpInterstitials() {
    const oc::Ref<MediationController> self(this);
    auto& e = Sdk().events(AdFormat::Interstitial);
    e.Loaded.Subscribe([self](const std::string&, const AdInfo&) {
        OC_SELF_OR_RETURN;
        // Back to zero, so the next failure starts again from the 2 s wait.
        me.interstitialRetryAttempt = 0;
    });
    e.LoadFailed.Subscribe([self](const std::string&, const AdError&) {
        OC_SELF_OR_RETURN;
        // Counted before the delay is computed: the first failure makes this 1 and waits 2 s, the
        // second 2 and 4 s.
        ++me.interstitialRetryAttempt;
        me.CallLater(kInterstitialRetry, RetryDelaySeconds(me.interstitialRetryAttempt), [self] {
            // Checked again because the controller may have gone during the wait.
            if (self) self->LoadInterstitial();
        });
    });
    e.DisplayFailed.Subscribe([self](const std::string&, const AdError&, const AdInfo&) {
        OC_SELF_OR_RETURN;
        // A substitute that never played must not pay on a later, ordinary interstitial.
        me.isBackupInter = false;
        // Replaced at once: the back-off applies to failed loads, not to failed displays.
        me.LoadInterstitial();
    });
    e.Displayed.Subscribe([](const std::string&, const AdInfo&) {
        oc::Log::Info("InterstitialDisplayedEvent");
        oc::Services::Instance().attribution().TrackEvent(
            "event_interstitial_ad_impression", {{"event_interstitial_ad_impression", "event_interstitial_ad_impression"}});
    });
    e.Clicked.Subscribe([self](const std::string&, const AdInfo&) {
        OC_SELF_OR_RETURN;
        me.interstitialRetryAttempt = 0;
        oc::Services::Instance().attribution().TrackEvent("event_interstitial_ad_clicked",
                                                          {{"interstitial_ad_clicked", "interstitial_ad_clicked"}});
    });
    e.Hidden.Subscribe([self](const std::string&, const AdInfo&) {
        OC_SELF_OR_RETURN;
        oc::Log::Info("Interstitial dismissed");
        me.LoadInterstitial();
        if (me.isBackupInter) {
            // Cleared before paying: if the reward callback calls SetBackupInter for another
            // substitute, clearing afterwards would wipe out that new request.
            me.isBackupInter = false;
            me.PayReward();
        }
    });
    e.RevenuePaid.Subscribe([self](const std::string&, const AdInfo& info) {
        OC_SELF_OR_RETURN;
        me.ReportRevenue(info);
    });
}

bool MediationController::IsLoadInterstitial() { return Sdk().IsReady(AdFormat::Interstitial, InterstitialAdUnitId); }

void MediationController::LoadInterstitial() { Sdk().Load(AdFormat::Interstitial, InterstitialAdUnitId); }

void MediationController::ShowInterstitial(const std::string& placement) {
    // With nothing ready the call ends silently and leaves isAdsShowing alone, so it does not cost
    // the next return its app-open ad.
    if (!IsLoadInterstitial()) return;
    // Set before Show, because the ad may send the game to the background and OnApplicationPause
    // must find the flag on the return.
    isAdsShowing = true;
    Sdk().Show(AdFormat::Interstitial, InterstitialAdUnitId, placement);
}

// Call this before the substitute is shown: the mark is read at its dismissal and dropped if it
// fails to display.
void MediationController::SetBackupInter() { isBackupInter = true; }

// --- rewarded videos ---

void MediationController::SetUpRewardedAds() {
    const oc::Ref<MediationController> self(this);
    auto& e = Sdk().events(AdFormat::Rewarded);
    e.Loaded.Subscribe([self](const std::string&, const AdInfo&) {
        OC_SELF_OR_RETURN;
        oc::Log::Info("Rewarded ad loaded");
        me.rewardedRetryAttempt = 0;
    });
    e.LoadFailed.Subscribe([self](const std::string&, const AdError&) {
        OC_SELF_OR_RETURN;
        // The count is separate from the interstitials' one, so failures of one format do not
        // lengthen the other's wait.
        ++me.rewardedRetryAttempt;
        me.CallLater(kRewardedRetry, RetryDelaySeconds(me.rewardedRetryAttempt), [self] {
            if (self) self->LoadRewardedAd();
        });
    });
    e.DisplayFailed.Subscribe([self](const std::string&, const AdError&, const AdInfo&) {
        OC_SELF_OR_RETURN;
        me.LoadRewardedAd();
    });
    e.Displayed.Subscribe([](const std::string&, const AdInfo&) { oc::Log::Info("Rewarded ad displayed"); });
    e.Clicked.Subscribe([](const std::string&, const AdInfo&) {
        oc::Log::Info("Rewarded ad clicked");
        oc::Services::Instance().attribution().TrackEvent("event_video_reward_clicked",
                                                          {{"clicked_video", "clicked_video"}});
    });
    // Dismissal only requests the next video. Payment hangs on RewardReceived, so a video closed
    // without that event pays nothing.
    e.Hidden.Subscribe([self](const std::string&, const AdInfo&) {
        OC_SELF_OR_RETURN;
        oc::Log::Info("Rewarded ad dismissed");
        me.LoadRewardedAd();
    });
    e.RewardReceived.Subscribe([self](const std::string&, const oc::AdReward&, const AdInfo&) {
        OC_SELF_OR_RETURN;
        oc::Log::Info("Rewarded ad received reward");
        me.PayReward();
    });
    e.RevenuePaid.Subscribe([self](const std::string&, const AdInfo& info) {
        OC_SELF_OR_RETURN;
        me.ReportRevenue(info);
    });
}

bool MediationController::IsLoadRewardedAd() { return Sdk().IsReady(AdFormat::Rewarded, RewardedAdUnitId); }

void MediationController::LoadRewardedAd() { Sdk().Load(AdFormat::Rewarded, RewardedAdUnitId); }

void MediationController::ShowRewardedAd(const std::string& placement) {
    if (!IsLoadRewardedAd()) return;
    isAdsShowing = true;
    Sdk().Show(AdFormat::Rewarded, RewardedAdUnitId, placement);
}

// Nothing shows it; loaded only when the flag asks for it.
void MediationController::LoadRewardedInterstitial() {
    if (!Sdk().IsReady(AdFormat::RewardedInterstitial, RewardedInterstitialAdUnitId))
        Sdk().Load(AdFormat::RewardedInterstitial, RewardedInterstitialAdUnitId);
}

// --- banner and medium rectangle ---

void MediationController::SetUpBanner() {
    const oc::Ref<MediationController> self(this);
    auto& e = Sdk().events(AdFormat::Banner);
    e.Loaded.Subscribe([](const std::string&, const AdInfo&) { oc::Log::Info("Banner ad loaded"); });
    // Only logged: unlike for interstitials and videos, no reload is scheduled here.
    e.LoadFailed.Subscribe([](const std::string&, const AdError& error) {
        oc::Log::Info("Banner ad failed to load with error code: {}", oc::AdErrorCodeName(error.code));
    });
    e.Clicked.Subscribe([](const std::string&, const AdInfo&) { oc::Log::Info("Banner ad clicked"); });
    e.RevenuePaid.Subscribe([self](const std::string&, const AdInfo& info) {
        OC_SELF_OR_RETURN;
        me.ReportRevenue(info);
    });
    oc::IAdMediationSdk& sdk = Sdk();
    // Created after the handlers are subscribed, so the events of its first load reach them.
    sdk.CreateAdView(AdFormat::Banner, BannerAdUnitId, oc::AdViewPosition::BottomCenter);
    // Fully transparent, so the game shows through where the ad does not fill the view.
    sdk.SetAdViewBackgroundColor(BannerAdUnitId, oc::Color{0, 0, 0, 0});
    sdk.ShowAdView(BannerAdUnitId);
    isBannerShowing = true;
}

bool MediationController::ShowBanner() {
    Sdk().ShowAdView(BannerAdUnitId);
    isBannerShowing = true;
    // True means that the request was passed on, not that an ad has filled the view.
    return true;
}

void MediationController::HideBanner() {
    Sdk().HideAdView(BannerAdUnitId);
    isBannerShowing = false;
}

// Goes by isBannerShowing, which records the last request made through this class. A direct SDK
// call would leave it stale, and the next toggle would then repeat the current state.
void MediationController::ToggleBannerVisibility() {
    if (isBannerShowing) Sdk().HideAdView(BannerAdUnitId);
    else Sdk().ShowAdView(BannerAdUnitId);
    isBannerShowing = !isBannerShowing;
}

void MediationController::ToggleMRecVisibility() {
    if (isMRecShowing) Sdk().HideAdView(MRecAdUnitId);
    else Sdk().ShowAdView(MRecAdUnitId);
    isMRecShowing = !isMRecShowing;
}

// --- app-open ads ---

void MediationController::SetUpAppOpenAds() {
    // A repeated start event would otherwise double the handlers. The flag also tells
    // OnApplicationPause that the SDK is up.
    if (appOpenSetUp_) return;
    appOpenSetUp_ = true;
    isFirstLoad = true;
    const oc::Ref<MediationController> self(this);
    auto& e = Sdk().events(AdFormat::AppOpen);
    e.Hidden.Subscribe([self](const std::string&, const AdInfo&) {
        OC_SELF_OR_RETURN;
        // When no further ad is ready after the dismissal, this takes the load branch and requests
        // the next one.
        me.ShowAppOpenAdsIfReady();
    });
    e.Loaded.Subscribe([self](const std::string&, const AdInfo&) {
        OC_SELF_OR_RETURN;
        oc::Log::Info("AOA Loaded");
        // Only the start-up ad is shown as soon as it loads. Later ones are kept for a return to
        // the game, so they do not cut into play.
        if (me.isFirstLoad) {
            me.isFirstLoad = false;
            me.ShowAppOpenAdsIfReady();
        }
    });
    e.LoadFailed.Subscribe([self](const std::string&, const AdError&) {
        OC_SELF_OR_RETURN;
        oc::Log::Info("AOA Load Failed");
        // Once the first load has failed, an ad that arrives later is not shown on arrival either.
        me.isFirstLoad = false;
    });
    e.DisplayFailed.Subscribe([self](const std::string&, const AdError& error, const AdInfo&) {
        OC_SELF_OR_RETURN;
        oc::Log::Info("AOA ad failed to display with error code: {}", oc::AdErrorCodeName(error.code));
        // Loads directly instead of calling ShowAppOpenAdsIfReady, so a failing display cannot
        // lead straight into another attempt to show.
        me.Sdk().Load(AdFormat::AppOpen, me.AppOpenAdUnitId);
    });
    e.RevenuePaid.Subscribe([self](const std::string&, const AdInfo& info) {
        OC_SELF_OR_RETURN;
        me.ReportRevenue(info);
    });
    // Comes last so the handlers catch the outcome: with no ad ready this requests a load, and the
    // Loaded handler then shows the ad.
    ShowAppOpenAdsIfReady();
}

void MediationController::ShowAppOpenAdsIfReady() {
    oc::IAdMediationSdk& sdk = Sdk();
    if (sdk.IsReady(AdFormat::AppOpen, AppOpenAdUnitId)) sdk.Show(AdFormat::AppOpen, AppOpenAdUnitId, {});
    else sdk.Load(AdFormat::AppOpen, AppOpenAdUnitId);
}

void MediationController::OnApplicationPause(bool paused) {
    if (paused) return;
    // Before the SDK is up there is nothing to show or load.
    if (appOpenSetUp_ && !isAdsShowing) ShowAppOpenAdsIfReady();
    // Cleared after the test, so one interstitial or video holds back one app-open ad: the first
    // return after a video skips it, the second tries again.
    isAdsShowing = false;
}

// --- revenue ---

void MediationController::ReportRevenue(const AdInfo& info) {
    oc::Log::Info("Banner ad revenue paid");
    ImpressionData data;
    data.AdUnitIdentifier = info.adUnitIdentifier;
    data.NetworkName = info.networkName;
    data.Placement = info.placement;
    data.Revenue = info.revenue;
    // The country comes from the SDK's start event, while the other fields come from the
    // impression itself.
    data.CountryCode = countryCode_;
    AnalyticsRevenueAds::SendEvent(data);
}
