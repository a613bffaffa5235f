#pragma once
// Remote settings: typed look-ups that answer their default unless the key came from the
// last activated remote configuration, and the fetch that brings that configuration.
// Class-wide state lives per engine.

#include <memory>
#include <string>
#include <string_view>

#include "platform/services/IRemoteConfigClient.h"

class KestrelRemoteConfig {
public:
    // The remote value of key as a decimal number (a point as separator), or defaultValue
    // when the key did not come from the server or its value is not such a number.
    static float GetFloatConfig(std::string_view key, float defaultValue);

    // Takes exactly the keys of the active configuration, published whole.
    static void ReloadRemoteKeys();

    // Once per run: marks the client configured.
    static void RemoteConfigInit();
    // Fetches with a cache lifetime of 3 hours, then runs FetchComplete.
    static void FetchData();
    static void FetchComplete(const oc::RemoteTask& task);
    static void FetchAndActivateAsync(const oc::RemoteTask& task, const oc::RemoteConfigInfo& info);
    static void DebugLog(std::string_view text);

    static bool isInit();
    static bool InitSuccess();
    // The keys of the last activation; empty until then. Never changes once handed out.
    static std::shared_ptr<const oc::RemoteKeySet> remoteKeys();

    static constexpr double kCacheLifetimeSeconds = 3 * 60 * 60;
};
