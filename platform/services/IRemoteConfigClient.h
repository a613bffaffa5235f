#pragma once
// The remote-configuration client: fetches string values from a server into a cache, and
// activates the fetched values so that the active set answers look-ups.
//
// Fetches complete asynchronously; their callbacks run on the main thread inside a frame.
// The active configuration is replaced as a whole, so ActiveKeys and GetValue (safe from any
// thread) see either the previous activation or the new one, never a mix.
//
// Times are seconds since 1970-01-01 UTC.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace oc {

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Unspecified = 0, Throttled = 1, Error = 2 };

// What the client knows about its last fetch.
struct RemoteConfigInfo {
    double fetchTime = 0;  // the last successful fetch; 0 = never
    LastFetchStatus lastFetchStatus = LastFetchStatus::Success;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Unspecified;
    double throttleEndTime = 0;  // fetches fail as throttled until then
};

enum class RemoteTaskStatus { Completed, Faulted, Canceled };

// The outcome of an asynchronous request.
struct RemoteTask {
    RemoteTaskStatus status = RemoteTaskStatus::Completed;
    std::string error;  // why it faulted
    bool IsCanceled() const { return status == RemoteTaskStatus::Canceled; }
    bool IsFaulted() const { return status == RemoteTaskStatus::Faulted; }
    bool IsCompletedSuccessfully() const { return status == RemoteTaskStatus::Completed; }
};

using RemoteKeySet = std::set<std::string, std::less<>>;

class IRemoteConfigClient {
public:
    using FetchDone = std::function<void(const RemoteTask&)>;
    // activated: a configuration other than the active one was activated.
    using ActivateDone = std::function<void(const RemoteTask&, bool activated)>;

    virtual ~IRemoteConfigClient() = default;
    // Fetches unless the cached fetch is younger than cacheLifetimeSeconds. Does not activate.
    virtual void FetchAsync(double cacheLifetimeSeconds, FetchDone done) = 0;
    // Fetches (with the client's default cache lifetime) and activates what was fetched.
    virtual void FetchAndActivateAsync(ActivateDone done) = 0;
    virtual RemoteConfigInfo Info() const = 0;
    // The keys of the active configuration, a snapshot that never changes. Any thread.
    virtual std::shared_ptr<const RemoteKeySet> ActiveKeys() const = 0;
    // A key's string value in the active configuration. Any thread.
    virtual std::optional<std::string> GetValue(std::string_view key) const = 0;
};

// "2026-12-23 03:02:39 UTC" for log lines.
std::string FormatUtcTime(double secondsSince1970);

}  // namespace oc
