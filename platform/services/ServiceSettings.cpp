/*
 * Builds the services' settings from JSON, starting from the defaults and changing only the fields
 * that can be read. FromFile reads and parses the text and hands it to FromJson, which passes each
 * known section to ReadEach; that has the type registry set one member at a time, by the names
 * given in DeclareFields. Read, parse and field errors are logged rather than returned, so a
 * caller cannot tell defaults from loaded values by the result alone.
 */
#include "platform/services/ServiceSettings.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonShape.h"

namespace oc {

// The strings are the keys looked for in the JSON. Changing one means that files with the old key
// no longer set the member, while the member itself can be renamed freely.
void ServiceSettings::Analytics::DeclareFields(Fields<Analytics>& f) {
    f.Add("fileName", &Analytics::fileName);
    f.Add("collectionEnabled", &Analytics::collectionEnabled);
    f.Add("memoryLimit", &Analytics::memoryLimit);
}

void ServiceSettings::RemoteConfig::DeclareFields(Fields<RemoteConfig>& f) {
    f.Add("serverFile", &RemoteConfig::serverFile);
    f.Add("latencyFrames", &RemoteConfig::latencyFrames);
    f.Add("defaultCacheLifetimeSeconds", &RemoteConfig::defaultCacheLifetimeSeconds);
    f.Add("throttleEndTime", &RemoteConfig::throttleEndTime);
    f.Add("clockStart", &RemoteConfig::clockStart);
    f.Add("cacheFileName", &RemoteConfig::cacheFileName);
}

void ServiceSettings::Dependencies::DeclareFields(Fields<Dependencies>& f) {
    f.Add("result", &Dependencies::result);
    f.Add("latencyFrames", &Dependencies::latencyFrames);
}

void ServiceSettings::Ads::DeclareFields(Fields<Ads>& f) {
    f.Add("sdkKey", &Ads::sdkKey);
    f.Add("mediationPlatform", &Ads::mediationPlatform);
    f.Add("appOpenAdUnitId", &Ads::appOpenAdUnitId);
    f.Add("interstitialAdUnitId", &Ads::interstitialAdUnitId);
    f.Add("rewardedAdUnitId", &Ads::rewardedAdUnitId);
    f.Add("bannerAdUnitId", &Ads::bannerAdUnitId);
    f.Add("rewardedInterstitialAdUnitId", &Ads::rewardedInterstitialAdUnitId);
    f.Add("mrecAdUnitId", &Ads::mrecAdUnitId);
    f.Add("fillRate", &Ads::fillRate);
    f.Add("loadLatencySeconds", &Ads::loadLatencySeconds);
    f.Add("initLatencySeconds", &Ads::initLatencySeconds);
    f.Add("showSeconds", &Ads::showSeconds);
    f.Add("watchToEnd", &Ads::watchToEnd);
    f.Add("showPausesApplication", &Ads::showPausesApplication);
    f.Add("bannerRefreshSeconds", &Ads::bannerRefreshSeconds);
    f.Add("networkName", &Ads::networkName);
    f.Add("countryCode", &Ads::countryCode);
    f.Add("interstitialRevenue", &Ads::interstitialRevenue);
    f.Add("rewardedRevenue", &Ads::rewardedRevenue);
    f.Add("appOpenRevenue", &Ads::appOpenRevenue);
    f.Add("bannerRevenue", &Ads::bannerRevenue);
}

void ServiceSettings::Attribution::DeclareFields(Fields<Attribution>& f) { f.Add("deviceId", &Attribution::deviceId); }

void ServiceSettings::StoreReview::DeclareFields(Fields<StoreReview>& f) {
    f.Add("requestDelaySeconds", &StoreReview::requestDelaySeconds);
    f.Add("launchDelaySeconds", &StoreReview::launchDelaySeconds);
    f.Add("requestError", &StoreReview::requestError);
    f.Add("launchError", &StoreReview::launchError);
}

void ServiceSettings::Network::DeclareFields(Fields<Network>& f) { f.Add("reachable", &Network::reachable); }

// FromJson picks the sections by its own chain of names, so a new section needs an entry there as
// well as here.
void ServiceSettings::DeclareFields(Fields<ServiceSettings>& f) {
    f.Add("analytics", &ServiceSettings::analytics);
    f.Add("remoteConfig", &ServiceSettings::remoteConfig);
    f.Add("dependencies", &ServiceSettings::dependencies);
    f.Add("ads", &ServiceSettings::ads);
    f.Add("attribution", &ServiceSettings::attribution);
    f.Add("storeReview", &ServiceSettings::storeReview);
    f.Add("network", &ServiceSettings::network);
}

namespace {
// Reads one field at a time, so that one bad value costs only itself.
template <class T>
void ReadEach(T& out, const Json& j, const std::string& path) {
    // A section of the wrong kind, such as a number for "ads", costs that whole section but leaves
    // the others to be read.
    if (!j.is_object()) {
        Log::Error("service settings, field \"{}\": expected an object, got {}; using its defaults", path,
                   JsonTypeName(j));
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        // The full path for the log, such as ads.fillRate; with an empty path it is the key alone.
        const std::string where = path.empty() ? it.key() : path + "." + it.key();
        LoadContext ctx;
        try {
            // The inner braces make an object of just this member. If the registry rejects
            // fillRate with a FieldError, that error ends this call only, and the loop goes on to
            // the next member of the section.
            TypeRegistry::ReadFields(TypeRegistry::FieldsOf<T>(), &out, Json{{it.key(), it.value()}}, ctx);
        } catch (const FieldError& e) {
            Log::Error("service settings, field \"{}\": {}; keeping its default", where, e.what());
        }
    }
}
}  // namespace

ServiceSettings ServiceSettings::FromJson(const Json& j) {
    ServiceSettings s;
    if (!j.is_object()) {
        Log::Error("service settings: expected a JSON object, got {}; using the defaults", JsonTypeName(j));
        return s;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        // Passed over in silence, where other keys without a section are logged as unknown.
        if (k == "type" || k == "name" || k == "labels") continue;
        // Each section is read into the member that already holds its defaults, so a section or
        // field absent from the JSON keeps them.
        if (k == "analytics") ReadEach(s.analytics, it.value(), k);
        else if (k == "remoteConfig") ReadEach(s.remoteConfig, it.value(), k);
        else if (k == "dependencies") ReadEach(s.dependencies, it.value(), k);
        else if (k == "ads") ReadEach(s.ads, it.value(), k);
        else if (k == "attribution") ReadEach(s.attribution, it.value(), k);
        else if (k == "storeReview") ReadEach(s.storeReview, it.value(), k);
        else if (k == "network") ReadEach(s.network, it.value(), k);
        else Log::Error("service settings, field \"{}\": unknown field; ignored", k);
    }
    return s;
}

ServiceSettings ServiceSettings::FromFile(const std::string& path) {
    std::string error;
    auto text = ReadWholeFile(path, &error);
    if (!text) {
        Log::Error("service settings {} cannot be read ({}); using the defaults", path, error);
        return {};
    }
    Json j = ParseJsonWithin<Json>(*text, kContentShape, &error);
    // A discarded value is no object, so FromJson would also end with the defaults, but its
    // message would blame the type and lose the parser's reason.
    if (j.is_discarded()) {
        Log::Error("service settings {} is not valid JSON ({}); using the defaults", path, error);
        return {};
    }
    return FromJson(j);
}

}  // namespace oc

// Stands outside the namespace, hence the qualified name.
OC_REGISTER_ASSET(oc::ServiceSettings)
