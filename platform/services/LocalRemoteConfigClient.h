#pragma once
// LocalRemoteConfigClient: a remote-configuration client whose "server" is a local JSON file
// of string values (numbers and booleans are taken as their text, objects and arrays as
// their JSON text).
//
// A fetch that needs the server reads and parses the file on a worker thread and builds the
// new configuration there, aside from the one in use. Its answer is due latencyFrames frames
// after the request: at the start of that frame the main loop waits for the worker if it is
// still busy, updates the fetch information, activates (fetch-and-activate) by swapping the
// active configuration in one step, and runs the callback. So the same frames give the same
// run however fast the worker is.
//
// A missing or unreadable file, a file that is not a JSON object, or no network is a failed
// fetch with reason Error; a fetch before the throttle end fails with reason Throttled. The
// activated configuration is kept in the data directory and is active again at the next start.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "platform/services/IRemoteConfigClient.h"
#include "platform/services/Published.h"
#include "platform/services/ServiceSettings.h"

namespace oc {

class Services;

class LocalRemoteConfigClient : public IRemoteConfigClient {
public:
    // serverFile: the resolved server path. cacheFile: where the activation is kept (empty:
    // nowhere).
    LocalRemoteConfigClient(Services& services, const ServiceSettings::RemoteConfig& settings,
                            std::filesystem::path serverFile, std::filesystem::path cacheFile);
    ~LocalRemoteConfigClient() override;

    void FetchAsync(double cacheLifetimeSeconds, FetchDone done) override;
    void FetchAndActivateAsync(ActivateDone done) override;
    RemoteConfigInfo Info() const override;
    std::shared_ptr<const RemoteKeySet> ActiveKeys() const override;
    std::optional<std::string> GetValue(std::string_view key) const override;

    // The client's clock, seconds since 1970 (the settings' clock start + engine real time).
    double Now() const;
    void SetServerFile(std::filesystem::path file) { serverFile_ = std::move(file); }
    const std::filesystem::path& serverFile() const { return serverFile_; }
    void SetThrottleEndTime(double secondsSince1970) { throttleEndTime_ = secondsSince1970; }
    void SetLatencyFrames(int frames) { latencyFrames_ = frames < 1 ? 1 : frames; }
    // Requests not yet answered are answered as cancelled at their frame.
    void CancelPending();
    std::size_t inFlight() const { return jobs_.size(); }
    // The fetched (not necessarily active) value of a key.
    std::optional<std::string> GetFetchedValue(std::string_view key) const;
    // Tests: each worker sleeps this long before reading the server, to be late on purpose.
    void SetWorkerDelayForTesting(std::chrono::milliseconds delay) { workerDelay_ = delay; }

    // One configuration, immutable once built.
    struct Config {
        std::map<std::string, std::string, std::less<>> values;
        RemoteKeySet keys;
        double fetchTime = 0;
    };
    // The server's answer (a flat JSON object) and the cache file ({"fetchTime", "values"}) as
    // configurations; null, with the reason in error, when the text cannot be one.
    static std::shared_ptr<const Config> ParseServerText(const std::string& text, double fetchTime, std::string& error);
    static std::shared_ptr<const Config> ParseCacheText(const std::string& text, std::string& error);

private:
    struct Outcome {
        RemoteTaskStatus status = RemoteTaskStatus::Completed;
        FetchFailureReason reason = FetchFailureReason::Unspecified;
        std::string error;
        std::shared_ptr<const Config> config;
    };
    struct Job {
        std::uint64_t id = 0;
        std::thread worker;  // joinable while the server is being read
        Outcome outcome;     // written by the worker until it is joined
        bool canceled = false;
    };

    void Start(double cacheLifetimeSeconds, std::function<void(const RemoteTask&, Outcome&)> finish);
    void Finish(std::uint64_t id, const std::function<void(const RemoteTask&, Outcome&)>& finish);
    static Outcome ReadServer(const std::filesystem::path& file, double fetchTime, std::chrono::milliseconds delay);
    void LoadCache();
    void SaveCache(const Config& c);

    Services& services_;
    std::filesystem::path serverFile_, cacheFile_;
    int latencyFrames_;
    double defaultCacheLifetime_;
    double throttleEndTime_;
    double clockStart_;
    std::chrono::milliseconds workerDelay_{0};
    std::vector<std::unique_ptr<Job>> jobs_;
    std::uint64_t nextJob_ = 1;
    RemoteConfigInfo info_;
    std::shared_ptr<const Config> fetched_;
    Published<Config> active_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace oc
