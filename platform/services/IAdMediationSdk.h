#pragma once
// The ad mediation SDK: initialisation, consent, and per ad format load / is-ready / show,
// banners and medium rectangles, and the events each format raises. Every event is raised on
// the main thread inside a frame, never from inside the call that caused it.
//
// Full-screen formats (interstitial, rewarded, rewarded interstitial, app-open): Load(unit)
// answers Loaded or LoadFailed; Show(unit, placement) answers Displayed and RevenuePaid, then,
// when the ad closes, RewardReceived (rewarded formats watched to the end) and Hidden; or
// DisplayFailed when the ad is not ready or another full-screen ad is playing.
// Banners and medium rectangles: Create loads and keeps refreshing; Show and Hide toggle
// visibility; each impression while visible raises RevenuePaid.

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace oc {

enum class AdFormat { Interstitial = 0, Rewarded = 1, RewardedInterstitial = 2, AppOpen = 3, Banner = 4, MRec = 5 };
constexpr int kAdFormatCount = 6;
const char* AdFormatName(AdFormat format);

struct AdInfo {
    std::string adUnitIdentifier;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;
    std::string placement;  // given to Show; empty for banners
    double revenue = 0;     // US dollars paid for this impression
};

enum class AdErrorCode {
    None = 0,
    NoFill = 1,                      // the network had no ad to give
    NoNetwork = 2,                   // the device is offline
    InvalidAdUnit = 3,               // the unit is not configured for this format
    AdNotReady = 4,                  // Show without a loaded ad
    FullscreenAdAlreadyShowing = 5,  // Show while another full-screen ad plays
};
const char* AdErrorCodeName(AdErrorCode code);

struct AdError {
    AdErrorCode code = AdErrorCode::None;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct SdkConfiguration {
    std::string countryCode;
};

enum class AdViewPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

// The events of one format.
struct AdFormatEvents {
    Event<const std::string& /*adUnitId*/, const AdInfo&> Loaded;
    Event<const std::string& /*adUnitId*/, const AdError&> LoadFailed;
    Event<const std::string& /*adUnitId*/, const AdError&, const AdInfo&> DisplayFailed;
    Event<const std::string& /*adUnitId*/, const AdInfo&> Displayed;
    Event<const std::string& /*adUnitId*/, const AdInfo&> Clicked;
    Event<const std::string& /*adUnitId*/, const AdInfo&> Hidden;
    Event<const std::string& /*adUnitId*/, const AdReward&, const AdInfo&> RewardReceived;
    Event<const std::string& /*adUnitId*/, const AdInfo&> RevenuePaid;
};

class IAdMediationSdk {
public:
    virtual ~IAdMediationSdk() = default;

    // Raised once initialisation is done; IsInitialized answers true from then on.
    Event<const SdkConfiguration&> Initialized;
    AdFormatEvents& events(AdFormat format) { return events_[static_cast<int>(format)]; }

    virtual void SetUserId(std::string_view userId) = 0;
    virtual void SetSdkKey(std::string_view sdkKey) = 0;
    virtual void SetUserConsent(bool consent) = 0;
    virtual bool UserConsent() const = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual SdkConfiguration Configuration() const = 0;

    // Full-screen formats.
    virtual void Load(AdFormat format, std::string_view adUnitId) = 0;
    virtual bool IsReady(AdFormat format, std::string_view adUnitId) const = 0;
    virtual void Show(AdFormat format, std::string_view adUnitId, std::string_view placement) = 0;

    // Banners and medium rectangles (format Banner or MRec).
    virtual void CreateAdView(AdFormat format, std::string_view adUnitId, AdViewPosition position) = 0;
    virtual void SetAdViewBackgroundColor(std::string_view adUnitId, Color color) = 0;
    virtual void ShowAdView(std::string_view adUnitId) = 0;
    virtual void HideAdView(std::string_view adUnitId) = 0;

private:
    AdFormatEvents events_[kAdFormatCount];
};

}  // namespace oc
