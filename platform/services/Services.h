#pragma once
// Services: the engine system that owns one instance of each platform service — analytics,
// remote configuration, the dependency check, the ad mediation SDK, attribution, the store
// review service, network reachability and haptics — created as the local implementations
// from a ServiceSettings record, and replaceable one by one (tests, other platforms).
//
// Asynchronous answers of the services wait in its scheduler and run at the start of each
// frame (before physics and the components' handlers), on the main thread.
//
//   oc::Services::Install(engine, settings);   // at boot or in a test fixture
//   oc::Services::Instance().analytics().LogEvent("open_quest");
//
// Instance() installs the services on first use (from anywhere, system hooks included), with
// the content's "ServiceSettings" data asset or, without one, the defaults.

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "platform/services/IAdMediationSdk.h"
#include "platform/services/IAnalyticsClient.h"
#include "platform/services/IAttributionSdk.h"
#include "platform/services/IDependencyCheck.h"
#include "platform/services/IHaptics.h"
#include "platform/services/INetworkReachability.h"
#include "platform/services/IRemoteConfigClient.h"
#include "platform/services/IStoreReview.h"
#include "platform/services/ServiceScheduler.h"
#include "platform/services/ServiceSettings.h"

namespace oc {

class LocalAnalyticsClient;
class LocalRemoteConfigClient;
class LocalDependencyCheck;
class LocalAdNetwork;
class LocalAttributionSdk;
class LocalStoreReview;
class LocalNetworkReachability;
class LocalHaptics;

class Services : public EngineSystem {
public:
    Services(Engine& engine, ServiceSettings settings);
    ~Services() override;

    // Adds the services to the engine, or rebuilds the installed ones from these settings.
    static Services& Install(Engine& engine, ServiceSettings settings);
    // The installed services of the engine, installing them with the content's settings (or
    // the defaults) when there are none.
    static Services& Of(Engine& engine);
    static Services& Instance() { return Of(Engine::Current()); }
    static bool HaveInstance();
    // The content's "ServiceSettings" asset (the first of its type), or the defaults.
    static ServiceSettings SettingsFromContent(Engine& engine);

    IAnalyticsClient& analytics() { return *analytics_; }
    IRemoteConfigClient& remoteConfig() { return *remoteConfig_; }
    IDependencyCheck& dependencies() { return *dependencies_; }
    IAdMediationSdk& ads() { return *ads_; }
    IAttributionSdk& attribution() { return *attribution_; }
    IStoreReview& storeReview() { return *storeReview_; }
    INetworkReachability& network() { return *network_; }
    IHaptics& haptics() { return *haptics_; }

    // The local implementations, or null where a service was replaced.
    LocalAnalyticsClient* localAnalytics();
    LocalRemoteConfigClient* localRemoteConfig();
    LocalDependencyCheck* localDependencies();
    LocalAdNetwork* localAds();
    LocalAttributionSdk* localAttribution();
    LocalStoreReview* localStoreReview();
    LocalNetworkReachability* localNetwork();
    LocalHaptics* localHaptics();

    // Replace one service (null restores the local one). Answers the old one still had
    // waiting are dropped.
    void SetAnalytics(std::unique_ptr<IAnalyticsClient> s);
    void SetRemoteConfig(std::unique_ptr<IRemoteConfigClient> s);
    void SetDependencies(std::unique_ptr<IDependencyCheck> s);
    void SetAds(std::unique_ptr<IAdMediationSdk> s);
    void SetAttribution(std::unique_ptr<IAttributionSdk> s);
    void SetStoreReview(std::unique_ptr<IStoreReview> s);
    void SetNetwork(std::unique_ptr<INetworkReachability> s);
    void SetHaptics(std::unique_ptr<IHaptics> s);

    // Rebuilds every service as the local implementation of these settings.
    void Reset(ServiceSettings settings);

    Engine& engine() { return engine_; }
    ServiceScheduler& scheduler() { return scheduler_; }
    const ServiceSettings& settings() const { return settings_; }
    // Where the remote-configuration server file is, after resolving a relative setting.
    std::filesystem::path RemoteServerFile() const;

    void OnFrameBegin() override;

private:
    std::unique_ptr<IAnalyticsClient> MakeAnalytics();
    std::unique_ptr<IRemoteConfigClient> MakeRemoteConfig();
    std::unique_ptr<IDependencyCheck> MakeDependencies();
    std::unique_ptr<IAdMediationSdk> MakeAds();
    std::unique_ptr<IAttributionSdk> MakeAttribution();
    std::unique_ptr<IStoreReview> MakeStoreReview();
    std::unique_ptr<INetworkReachability> MakeNetwork();
    std::unique_ptr<IHaptics> MakeHaptics();
    void DestroyAll();

    Engine& engine_;
    ServiceSettings settings_;
    ServiceScheduler scheduler_;
    std::unique_ptr<INetworkReachability> network_;
    std::unique_ptr<IAnalyticsClient> analytics_;
    std::unique_ptr<IRemoteConfigClient> remoteConfig_;
    std::unique_ptr<IDependencyCheck> dependencies_;
    std::unique_ptr<IAdMediationSdk> ads_;
    std::unique_ptr<IAttributionSdk> attribution_;
    std::unique_ptr<IStoreReview> storeReview_;
    std::unique_ptr<IHaptics> haptics_;
};

}  // namespace oc
