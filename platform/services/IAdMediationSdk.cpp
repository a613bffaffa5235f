/*
 * Turns ad formats and error codes into fixed text that matches the enumerator names; the strings
 * are literals, so callers may keep the pointers and must not free them.
 */
#include "platform/services/IAdMediationSdk.h"

namespace oc {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::RewardedInterstitial: return "RewardedInterstitial";
        case AdFormat::AppOpen: return "AppOpen";
        case AdFormat::Banner: return "Banner";
        case AdFormat::MRec: return "MRec";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

const char* AdErrorCodeName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::None: return "None";
        case AdErrorCode::NoFill: return "NoFill";
        case AdErrorCode::NoNetwork: return "NoNetwork";
        case AdErrorCode::InvalidAdUnit: return "InvalidAdUnit";
        case AdErrorCode::AdNotReady: return "AdNotReady";
        case AdErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
    }
    return "Unknown";
}

}  // namespace oc
