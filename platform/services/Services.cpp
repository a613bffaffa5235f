/*
 * Builds, replaces and tears down the platform services held by one engine system. The constructor
 * and Reset share one path: destroy what exists, store the settings, then run the Make functions,
 * which read settings_ and the engine's configured directories. Several services receive a
 * reference to this object and can call back into it, so creation starts with the network and
 * destruction ends with it. Between frames the scheduler holds waiting work, and OnFrameBegin runs
 * what has come due.
 */
#include "platform/services/Services.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/LocalAnalyticsClient.h"
#include "platform/services/LocalAttributionSdk.h"
#include "platform/services/LocalDependencyCheck.h"
#include "platform/services/LocalHaptics.h"
#include "platform/services/LocalNetworkReachability.h"
#include "platform/services/LocalRemoteConfigClient.h"
#include "platform/services/LocalStoreReview.h"

namespace oc {

Services::Services(Engine& engine, ServiceSettings settings) : engine_(engine), settings_(std::move(settings)) {
    // Reset takes its argument by value, so it works on a copy of settings_ and can move that copy
    // back into the member. DestroyAll finds only null pointers at this point.
    Reset(settings_);
}

Services::~Services() { DestroyAll(); }

void Services::DestroyAll() {
    // Waiting answers are dropped before anything is destroyed, since one may refer to a service
    // that is about to go.
    scheduler_.Clear();
    // Dependents first: the ad network and remote configuration ask the network.
    haptics_.reset();
    storeReview_.reset();
    attribution_.reset();
    ads_.reset();
    dependencies_.reset();
    remoteConfig_.reset();
    analytics_.reset();
    network_.reset();
}

void Services::Reset(ServiceSettings settings) {
    DestroyAll();
    // Must come before the Make calls, because they read settings_ and not the argument.
    settings_ = std::move(settings);
    // The accessors dereference their pointers unchecked, so a service that asks for another one
    // while being built needs that one to be made earlier in this list.
    network_ = MakeNetwork();
    analytics_ = MakeAnalytics();
    remoteConfig_ = MakeRemoteConfig();
    dependencies_ = MakeDependencies();
    ads_ = MakeAds();
    attribution_ = MakeAttribution();
    storeReview_ = MakeStoreReview();
    haptics_ = MakeHaptics();
}

Services& Services::Install(Engine& engine, ServiceSettings settings) {
    if (Services* s = engine.system<Services>()) {
        // Rebuilding in place keeps references to the Services object valid, but a reference taken
        // earlier to one of its services is dangling afterwards.
        s->Reset(std::move(settings));
        return *s;
    }
    return engine.AddSystem<Services>(engine, std::move(settings));
}

Services& Services::Of(Engine& engine) {
    if (Services* s = engine.system<Services>()) return *s;
    return engine.AddSystem<Services>(engine, SettingsFromContent(engine));
}

bool Services::HaveInstance() {
    // Works without a current engine and, unlike Instance(), installs nothing.
    Engine* e = Engine::CurrentOrNull();
    return e && e->system<Services>();
}

ServiceSettings Services::SettingsFromContent(Engine& engine) {
    auto found = engine.assets().AssetsOfType<ServiceSettings>();
    if (found.empty()) return {};
    return *found.front();
}

std::filesystem::path Services::RemoteServerFile() const {
    std::filesystem::path p = settings_.remoteConfig.serverFile;
    // With content directory "/game/content", a setting of "cfg/server.json" becomes
    // "/game/content/cfg/server.json". An absolute setting is kept as it is, and without a content
    // directory a relative one stays relative.
    if (p.is_relative() && !engine_.config().contentDir.empty()) p = engine_.config().contentDir / p;
    return p;
}

void Services::OnFrameBegin() { scheduler_.RunDue(engine_.time().frameCount(), engine_.time().realTime()); }

std::unique_ptr<IAnalyticsClient> Services::MakeAnalytics() {
    const auto& dir = engine_.config().dataDir;
    std::filesystem::path file;
    // The path stays empty unless both the data directory and the file name are set; the client is
    // created either way.
    if (!dir.empty() && !settings_.analytics.fileName.empty()) file = dir / settings_.analytics.fileName;
    return std::make_unique<LocalAnalyticsClient>(engine_.time(), file, settings_.analytics);
}

std::unique_ptr<IRemoteConfigClient> Services::MakeRemoteConfig() {
    const auto& dir = engine_.config().dataDir;
    std::filesystem::path cache;
    if (!dir.empty() && !settings_.remoteConfig.cacheFileName.empty()) cache = dir / settings_.remoteConfig.cacheFileName;
    return std::make_unique<LocalRemoteConfigClient>(*this, settings_.remoteConfig, RemoteServerFile(), cache);
}

std::unique_ptr<IDependencyCheck> Services::MakeDependencies() {
    return std::make_unique<LocalDependencyCheck>(*this, settings_.dependencies);
}

std::unique_ptr<IAdMediationSdk> Services::MakeAds() { return std::make_unique<LocalAdNetwork>(*this, settings_.ads); }

std::unique_ptr<IAttributionSdk> Services::MakeAttribution() {
    return std::make_unique<LocalAttributionSdk>(settings_.attribution);
}

std::unique_ptr<IStoreReview> Services::MakeStoreReview() {
    return std::make_unique<LocalStoreReview>(*this, settings_.storeReview);
}

std::unique_ptr<INetworkReachability> Services::MakeNetwork() {
    return std::make_unique<LocalNetworkReachability>(settings_.network.reachable);
}

std::unique_ptr<IHaptics> Services::MakeHaptics() { return std::make_unique<LocalHaptics>(engine_.time()); }

// The cast tests the object's actual type, so a replacement that derives from the local class is
// still returned.
LocalAnalyticsClient* Services::localAnalytics() { return dynamic_cast<LocalAnalyticsClient*>(analytics_.get()); }
LocalRemoteConfigClient* Services::localRemoteConfig() {
    return dynamic_cast<LocalRemoteConfigClient*>(remoteConfig_.get());
}
LocalDependencyCheck* Services::localDependencies() { return dynamic_cast<LocalDependencyCheck*>(dependencies_.get()); }
LocalAdNetwork* Services::localAds() { return dynamic_cast<LocalAdNetwork*>(ads_.get()); }
LocalAttributionSdk* Services::localAttribution() { return dynamic_cast<LocalAttributionSdk*>(attribution_.get()); }
LocalStoreReview* Services::localStoreReview() { return dynamic_cast<LocalStoreReview*>(storeReview_.get()); }
LocalNetworkReachability* Services::localNetwork() {
    return dynamic_cast<LocalNetworkReachability*>(network_.get());
}
LocalHaptics* Services::localHaptics() { return dynamic_cast<LocalHaptics*>(haptics_.get()); }

// The new client is fully built before the assignment destroys the old one, so both exist for a
// moment. The other setters work the same way, except SetRemoteConfig.
void Services::SetAnalytics(std::unique_ptr<IAnalyticsClient> s) { analytics_ = s ? std::move(s) : MakeAnalytics(); }
void Services::SetRemoteConfig(std::unique_ptr<IRemoteConfigClient> s) {
    remoteConfig_.reset();  // its workers are joined before a new client reads the cache
    // remoteConfig_ is null until this assignment ends, so a client built here must not call
    // remoteConfig() from its constructor.
    remoteConfig_ = s ? std::move(s) : MakeRemoteConfig();
}
void Services::SetDependencies(std::unique_ptr<IDependencyCheck> s) {
    dependencies_ = s ? std::move(s) : MakeDependencies();
}
void Services::SetAds(std::unique_ptr<IAdMediationSdk> s) { ads_ = s ? std::move(s) : MakeAds(); }
void Services::SetAttribution(std::unique_ptr<IAttributionSdk> s) {
    attribution_ = s ? std::move(s) : MakeAttribution();
}
void Services::SetStoreReview(std::unique_ptr<IStoreReview> s) {
    storeReview_ = s ? std::move(s) : MakeStoreReview();
}
// The other services are not rebuilt, and the old network object dies here, so a reference from
// network() must not be kept across this call.
void Services::SetNetwork(std::unique_ptr<INetworkReachability> s) { network_ = s ? std::move(s) : MakeNetwork(); }
void Services::SetHaptics(std::unique_ptr<IHaptics> s) { haptics_ = s ? std::move(s) : MakeHaptics(); }

}  // namespace oc
