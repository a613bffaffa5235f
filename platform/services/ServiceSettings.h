#pragma once
// ServiceSettings: everything the platform services are configured with — keys, ad unit
// identifiers, the local stand-ins' behaviour (fill rate, latencies, the remote-configuration
// server file). A data asset, so the game's content holds it as
//   {"assets": [{"type": "ServiceSettings", "name": "ServiceSettings", "ads": {...}, ...}]}
// and the content validator checks its fields; FromJson reads the same fields from a bare
// object. Every value has its default here and nowhere else.

#include <string>

#include "engine/assets/TypeRegistry.h"

namespace oc {

class ServiceSettings : public DataAsset {
    OC_ASSET(ServiceSettings)
public:
    struct Analytics {
        // Events are appended to this file in the engine's data directory, one JSON line each.
        std::string fileName = "analytics.jsonl";
        bool collectionEnabled = true;
        // Events kept in memory for tests and reports; the oldest go first.
        int memoryLimit = 2000;
        static void DeclareFields(Fields<Analytics>& f);
    };
    struct RemoteConfig {
        // The local "server": a JSON object of string values. A relative path is taken from
        // the content folder (or the working folder when no content is mounted).
        std::string serverFile = "remote_config.json";
        // Frames from a request to its completion on the main loop (at least 1).
        int latencyFrames = 2;
        // The cache lifetime of fetch-and-activate, seconds.
        double defaultCacheLifetimeSeconds = 43200;
        // Fetches before this time (seconds since 1970, UTC) fail as throttled; 0 = never.
        double throttleEndTime = 0;
        // The client's clock at real time 0 (seconds since 1970, UTC); 0 = the system clock.
        // Set it for runs whose log lines must repeat exactly.
        double clockStart = 0;
        // The activated configuration is kept in this data-directory file across runs.
        std::string cacheFileName = "remote_config_active.json";
        static void DeclareFields(Fields<RemoteConfig>& f);
    };
    struct Dependencies {
        // What the dependency check answers: "available", "missing" or "throwing".
        std::string result = "available";
        int latencyFrames = 1;
        static void DeclareFields(Fields<Dependencies>& f);
    };
    struct Ads {
        // The mediation SDK key; a secret of the build, never logged.
        std::string sdkKey;
        // The mediation platform's name in revenue reports ("ad_platform").
        std::string mediationPlatform = "LocalMediation";
        // Ad units served by the network; an empty unit is not configured and never fills.
        std::string appOpenAdUnitId, interstitialAdUnitId, rewardedAdUnitId, bannerAdUnitId;
        std::string rewardedInterstitialAdUnitId, mrecAdUnitId;
        // The local network: chance in [0, 1] that a load fills, drawn from the engine's Random.
        double fillRate = 1.0;
        // Real seconds from a load request to its answer, and from initialising to ready.
        double loadLatencySeconds = 1.0;
        double initLatencySeconds = 0.1;
        // Real seconds a full-screen ad "plays" before it closes.
        double showSeconds = 5.0;
        // Whether the player watches to the end (a rewarded ad then pays) or skips.
        bool watchToEnd = true;
        // A full-screen ad sends the application to the background while it plays, as on a phone.
        bool showPausesApplication = true;
        // Real seconds between banner refreshes; 0 = never refresh.
        double bannerRefreshSeconds = 30;
        std::string networkName = "LocalNetwork";
        std::string countryCode = "US";
        // Revenue paid per impression, US dollars.
        double interstitialRevenue = 0.01, rewardedRevenue = 0.02, appOpenRevenue = 0.005, bannerRevenue = 0.0005;
        static void DeclareFields(Fields<Ads>& f);
    };
    struct Attribution {
        std::string deviceId = "local-device";
        static void DeclareFields(Fields<Attribution>& f);
    };
    struct StoreReview {
        // Real seconds until each answer; a negative delay never answers.
        double requestDelaySeconds = 0.5;
        double launchDelaySeconds = 1.0;
        // An error code name (see ReviewErrorCode) to answer with; empty answers success.
        std::string requestError, launchError;
        static void DeclareFields(Fields<StoreReview>& f);
    };
    struct Network {
        bool reachable = true;
        static void DeclareFields(Fields<Network>& f);
    };

    Analytics analytics;
    RemoteConfig remoteConfig;
    Dependencies dependencies;
    Ads ads;
    Attribution attribution;
    StoreReview storeReview;
    Network network;

    static void DeclareFields(Fields<ServiceSettings>& f);

    // Settings from a JSON object of the fields above. A bad or unknown field is logged with
    // its path and keeps its default; every other field is still read.
    static ServiceSettings FromJson(const Json& j);
    // Settings from a JSON file; a missing or broken file is logged and gives the defaults.
    static ServiceSettings FromFile(const std::string& path);
};

}  // namespace oc
