/*
 * Keeps its own copy of the active remote configuration's key set and answers float look-ups
 * against it. Control runs from FetchData through FetchComplete to FetchAndActivateAsync, whose
 * callback republishes the keys through ReloadRemoteKeys and then tells GameService; until keys
 * are published the set is empty and a look-up gives its default. The flags and the key set sit in
 * one State per engine. RemoteConfigInit only sets the flags and logs, and the fetch does not
 * check them.
 */
#include "game/services/KestrelRemoteConfig.h"

#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/GameService.h"
#include "platform/services/Services.h"

namespace {

struct State {
    bool isInit = false;
    bool initSuccess = false;
    // Replaced in one step, so that a reader never sees a half-built set.
    std::atomic<std::shared_ptr<const oc::RemoteKeySet>> remoteKeys{std::make_shared<const oc::RemoteKeySet>()};
};

State& S() { return oc::Engine::Current().statics<State>(); }

// Invariant-culture decimal: optional sign, digits with a point, optional exponent; white
// space around is allowed, anything else (a decimal comma, thousands separators) is not.
bool ParseInvariantFloat(std::string_view text, float& out) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // from_chars accepts a leading minus but no plus, so the plus is dropped here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    float v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed: for "1,5" parsing stops at the comma, so the text is
    // refused rather than read as 1. A number too large for a float fails through ec.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // from_chars reads "nan" and "inf"; neither is a number a setting can use.
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

float KestrelRemoteConfig::GetFloatConfig(std::string_view key, float defaultValue) {
    // Holding the shared pointer keeps this set alive, and the same one for both find and end,
    // even if a reload publishes another meanwhile.
    const auto keys = remoteKeys();
    if (keys->find(key) == keys->end()) return defaultValue;
    const auto value = oc::Services::Instance().remoteConfig().GetValue(key);
    float v = defaultValue;
    if (!value || !ParseInvariantFloat(*value, v)) return defaultValue;
    return v;
}

void KestrelRemoteConfig::ReloadRemoteKeys() {
    // Built aside from the client's active set, then published.
    auto fresh = std::make_shared<const oc::RemoteKeySet>(*oc::Services::Instance().remoteConfig().ActiveKeys());
    S().remoteKeys.store(std::move(fresh));
}

std::shared_ptr<const oc::RemoteKeySet> KestrelRemoteConfig::remoteKeys() { return S().remoteKeys.load(); }

bool KestrelRemoteConfig::isInit() { return S().isInit; }
bool KestrelRemoteConfig::InitSuccess() { return S().initSuccess; }

// The text goes in as an argument, so braces in it are not read as format fields.
void KestrelRemoteConfig::DebugLog(std::string_view text) { oc::Log::Info("{}", text); }

void KestrelRemoteConfig::RemoteConfigInit() {
    State& s = S();
    if (s.isInit) return;
    s.isInit = true;
    s.initSuccess = true;
    DebugLog("RemoteConfig configured and ready!");
}

void KestrelRemoteConfig::FetchData() {
    DebugLog("Fetching data...");
    oc::Services::Instance().remoteConfig().FetchAsync(kCacheLifetimeSeconds,
                                                       [](const oc::RemoteTask& task) { FetchComplete(task); });
}

void KestrelRemoteConfig::FetchComplete(const oc::RemoteTask& task) {
    if (task.IsCanceled()) DebugLog("Fetch canceled.");
    else if (task.IsFaulted()) DebugLog("Fetch encountered an error.");
    else if (task.IsCompletedSuccessfully()) DebugLog("Fetch completed successfully!");

    // The task's outcome only chose a log line above; the client's own status decides whether to
    // activate.
    const oc::RemoteConfigInfo info = oc::Services::Instance().remoteConfig().Info();
    switch (info.lastFetchStatus) {
        case oc::LastFetchStatus::Success:
            FetchAndActivateAsync(task, info);
            break;
        case oc::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == oc::FetchFailureReason::Throttled)
                DebugLog("Fetch throttled until " + oc::FormatUtcTime(info.throttleEndTime));
            else if (info.lastFetchFailureReason == oc::FetchFailureReason::Error)
                DebugLog("Fetch failed for unknown reason");
            break;
        case oc::LastFetchStatus::Pending:
            DebugLog("Latest Fetch call still pending.");
            break;
    }
}

void KestrelRemoteConfig::FetchAndActivateAsync(const oc::RemoteTask& task, const oc::RemoteConfigInfo& info) {
    // Taken now because the callback may run after the task is gone; it captures this bool and a
    // copy of info instead of the references.
    const bool fetched = task.IsCompletedSuccessfully();
    oc::Services::Instance().remoteConfig().FetchAndActivateAsync(
        [fetched, info](const oc::RemoteTask&, bool) {
            // This depends on the earlier fetch, not on the callback's own arguments. The keys are
            // replaced before GameService is told, so code that reacts to it looks up settings in
            // the new set.
            if (fetched) {
                ReloadRemoteKeys();
                if (GameService* service = GameService::Existing()) service->RaiseInitDoneNextFrame();
            }
            DebugLog("Remote data loaded and ready (last fetch time " + oc::FormatUtcTime(info.fetchTime) + ").");
        });
}
