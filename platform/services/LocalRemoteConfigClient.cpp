/*
 * Turns JSON text into immutable configurations and moves them from fetched to active. Start
 * settles how a request is answered (the fetched configuration again, a failure, or a worker
 * reading the file) and posts Finish for a later frame. Finish joins the worker, updates the fetch
 * information and runs the step the request came with, which for fetch-and-activate also publishes
 * the configuration and saves it for LoadCache. Only ReadServer runs on the worker; jobs_,
 * fetched_ and info_ have no lock and belong to the main loop's thread.
 */
#include "platform/services/LocalRemoteConfigClient.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonShape.h"
#include "platform/services/Services.h"

namespace oc {

namespace {
double SystemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// A remote configuration is a flat object of a few dozen string values.
constexpr JsonShapeLimits kRemoteShape{.maxBytes = 1u << 20, .maxDepth = 8, .maxValues = 20000, .maxMembers = 10000};

// The parsed object, or discarded (with the reason in *error) when it is not one or is beyond
// the size, depth or member count a configuration may have.
nlohmann::json ParseOutsideJson(const std::string& text, std::string* error) {
    // Checked before parsing, so a text beyond the limits never gets to build a tree of values.
    if (auto beyond = CheckJsonShape(text, kRemoteShape)) {
        *error = *beyond;
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    // With exceptions turned off, bad text comes back as a discarded value. This may run on the
    // worker, where an exception that escapes would end the program.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        *error = "not a JSON object";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    return j;
}

std::shared_ptr<const LocalRemoteConfigClient::Config> BuildConfig(const nlohmann::json& values, double fetchTime) {
    auto c = std::make_shared<LocalRemoteConfigClient::Config>();
    c->fetchTime = fetchTime;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const auto& v = it.value();
        // A string is taken without its quotes, anything else as its JSON text: the string "5" and
        // the number 5 both give the text 5, and null gives the text null.
        c->values[it.key()] = v.is_string() ? v.get<std::string>() : v.dump();
        c->keys.insert(it.key());
    }
    return c;
}
}  // namespace

// Without a configured start (0 or less) the system time is read once: at system time 1000 and
// engine time 5 the clock starts at 995, so Now gives 1000 and from then on follows the engine's
// clock alone. LoadCache runs in the body because it needs the members in place.
LocalRemoteConfigClient::LocalRemoteConfigClient(Services& services, const ServiceSettings::RemoteConfig& settings,
                                                 std::filesystem::path serverFile, std::filesystem::path cacheFile)
    : services_(services),
      serverFile_(std::move(serverFile)),
      cacheFile_(std::move(cacheFile)),
      latencyFrames_(settings.latencyFrames < 1 ? 1 : settings.latencyFrames),
      defaultCacheLifetime_(settings.defaultCacheLifetimeSeconds),
      throttleEndTime_(settings.throttleEndTime),
      clockStart_(settings.clockStart > 0 ? settings.clockStart
                                           : SystemNow() - services.engine().time().realTime()) {
    LoadCache();
}

LocalRemoteConfigClient::~LocalRemoteConfigClient() {
    // A worker writes into its job, and destroying a joinable std::thread ends the program, so
    // each is joined before jobs_ goes. Answers still posted are then dropped by the alive_ test,
    // and their callbacks do not run.
    for (auto& j : jobs_)
        if (j->worker.joinable()) j->worker.join();
}

double LocalRemoteConfigClient::Now() const { return clockStart_ + services_.engine().time().realTime(); }

void LocalRemoteConfigClient::FetchAsync(double cacheLifetimeSeconds, FetchDone done) {
    Start(cacheLifetimeSeconds, [done = std::move(done)](const RemoteTask& task, Outcome&) {
        if (done) done(task);
    });
}

void LocalRemoteConfigClient::FetchAndActivateAsync(ActivateDone done) {
    Start(defaultCacheLifetime_, [this, done = std::move(done)](const RemoteTask& task, Outcome& o) {
        bool activated = false;
        if (task.IsCompletedSuccessfully() && o.config) {
            // Compared by pointer, not by content: a configuration read anew counts as activated
            // even if its values are the same, while a fetch answered with the one already active
            // reports false.
            activated = active_.Load() != o.config;
            if (activated) {
                active_.Store(o.config);  // the one-step swap
                SaveCache(*o.config);
            }
        }
        if (done) done(task, activated);
    });
}

void LocalRemoteConfigClient::Start(double cacheLifetimeSeconds,
                                    std::function<void(const RemoteTask&, Outcome&)> finish) {
    // On the heap, because the worker keeps a pointer to the outcome while jobs_ may grow and move
    // its elements.
    auto job = std::make_unique<Job>();
    job->id = nextJob_++;
    const double now = Now();
    // Fetched at 1000 with a lifetime of 3600, the configuration is reused until just before 4600.
    // One loaded from the cache counts here too.
    if (fetched_ && now - fetched_->fetchTime < cacheLifetimeSeconds) {
        job->outcome.config = fetched_;  // fresh enough: no trip to the server, so no throttling
    } else if (now < throttleEndTime_) {
        job->outcome.status = RemoteTaskStatus::Faulted;
        job->outcome.reason = FetchFailureReason::Throttled;
        job->outcome.error = "fetch throttled";
    } else if (!services_.network().IsReachable()) {
        job->outcome.status = RemoteTaskStatus::Faulted;
        job->outcome.reason = FetchFailureReason::Error;
        job->outcome.error = "the network is unreachable";
    } else {
        // The worker owns job->outcome until it is joined; nothing else touches it meanwhile.
        job->worker = std::thread([out = &job->outcome, file = serverFile_, now, delay = workerDelay_] {
            *out = ReadServer(file, now, delay);
        });
    }
    // The posted step looks the job up by id, since positions in jobs_ shift as other requests
    // finish.
    const std::uint64_t id = job->id;
    jobs_.push_back(std::move(job));
    Engine& e = services_.engine();
    // Tells the posted step whether the client still exists before it touches any member. Outcomes
    // known at once, such as a throttled fetch, are posted as well, so a callback never runs
    // inside the request itself.
    std::weak_ptr<char> alive = alive_;
    services_.scheduler().AtFrame(e.time().frameCount() + latencyFrames_,
                                  [this, alive, id, finish = std::move(finish)] {
                                      if (alive.lock()) Finish(id, finish);
                                  });
}

void LocalRemoteConfigClient::Finish(std::uint64_t id, const std::function<void(const RemoteTask&, Outcome&)>& finish) {
    auto it = std::find_if(jobs_.begin(), jobs_.end(), [id](const auto& j) { return j->id == id; });
    if (it == jobs_.end()) return;
    // Taken out before the callback runs, so that the callback may start a new request and jobs_
    // holds just the other ones when the pending status is set.
    std::unique_ptr<Job> job = std::move(*it);
    jobs_.erase(it);
    if (job->worker.joinable()) job->worker.join();  // a late worker holds the frame until it is done
    Outcome& o = job->outcome;
    // Applied after the join, because the worker may write the outcome until then. Neither branch
    // below handles Canceled, so fetched_ keeps its former configuration.
    if (job->canceled) {
        o.status = RemoteTaskStatus::Canceled;
        o.config.reset();
    }
    if (o.status == RemoteTaskStatus::Completed) {
        // Completed implies a configuration: ReadServer turns a missing one into Faulted, and the
        // fresh case in Start passes a fetched_ it has tested.
        fetched_ = o.config;
        info_.fetchTime = o.config->fetchTime;
        info_.lastFetchStatus = LastFetchStatus::Success;
        info_.lastFetchFailureReason = FetchFailureReason::Unspecified;
    } else if (o.status == RemoteTaskStatus::Faulted) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = o.reason;
        if (o.reason == FetchFailureReason::Throttled) info_.throttleEndTime = throttleEndTime_;
        if (o.reason == FetchFailureReason::Error) Log::Warning("remote configuration fetch failed: {}", o.error);
    }
    // Another request still on its way makes the latest fetch pending.
    if (!jobs_.empty()) info_.lastFetchStatus = LastFetchStatus::Pending;
    // By now fetched_ and info_ are settled, so the callback can ask for the values and
    // information of its own fetch.
    RemoteTask task{o.status, o.error};
    finish(task, o);
}

// Static, so the worker touches no member of the client: the path and delay are copies, and a
// later SetServerFile affects only later requests. fetchTime is the moment of the request, not the
// end of the read.
LocalRemoteConfigClient::Outcome LocalRemoteConfigClient::ReadServer(const std::filesystem::path& file,
                                                                     double fetchTime,
                                                                     std::chrono::milliseconds delay) {
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    Outcome o;
    std::string error;
    auto text = ReadWholeFile(file, &error);
    if (text) o.config = ParseServerText(*text, fetchTime, error);
    if (!o.config) {
        o.status = RemoteTaskStatus::Faulted;
        o.reason = FetchFailureReason::Error;
        o.error = !text ? error
                        : "server file " + file.string() + " is not a JSON object of string values (" + error + ")";
    }
    return o;
}

std::shared_ptr<const LocalRemoteConfigClient::Config> LocalRemoteConfigClient::ParseServerText(const std::string& text,
                                                                                                double fetchTime,
                                                                                                std::string& error) {
    const nlohmann::json j = ParseOutsideJson(text, &error);
    return j.is_discarded() ? nullptr : BuildConfig(j, fetchTime);
}

std::shared_ptr<const LocalRemoteConfigClient::Config> LocalRemoteConfigClient::ParseCacheText(const std::string& text,
                                                                                               std::string& error) {
    const nlohmann::json j = ParseOutsideJson(text, &error);
    if (j.is_discarded()) return nullptr;
    const auto values = j.find("values");
    if (values == j.end() || !values->is_object()) {
        error = "no \"values\" object";
        return nullptr;
    }
    // The time is optional. Without a number it becomes 0, so the values still load, but against a
    // present-day clock they are too old for any usual lifetime.
    const auto time = j.find("fetchTime");
    return BuildConfig(*values, time != j.end() && time->is_number() ? time->get<double>() : 0);
}

void LocalRemoteConfigClient::CancelPending() {
    // Only a mark: the workers run on, and each request is still answered through Finish at its
    // own frame.
    for (auto& j : jobs_) j->canceled = true;
}

RemoteConfigInfo LocalRemoteConfigClient::Info() const {
    RemoteConfigInfo i = info_;
    // Finish is what writes the status in info_, so a request just started would otherwise still
    // show the previous result.
    if (!jobs_.empty()) i.lastFetchStatus = LastFetchStatus::Pending;
    return i;
}

std::shared_ptr<const RemoteKeySet> LocalRemoteConfigClient::ActiveKeys() const {
    auto c = active_.Load();
    // Points at the keys but shares ownership of the whole configuration, so the set stays valid
    // after another activation.
    return std::shared_ptr<const RemoteKeySet>(c, &c->keys);
}

std::optional<std::string> LocalRemoteConfigClient::GetValue(std::string_view key) const {
    // Holding the snapshot keeps the iterator valid if a new one is published meanwhile. Load is
    // never null; before the first activation it gives an empty configuration.
    auto c = active_.Load();
    auto it = c->values.find(key);
    if (it == c->values.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> LocalRemoteConfigClient::GetFetchedValue(std::string_view key) const {
    if (!fetched_) return std::nullopt;
    auto it = fetched_->values.find(key);
    if (it == fetched_->values.end()) return std::nullopt;
    return it->second;
}

void LocalRemoteConfigClient::LoadCache() {
    if (cacheFile_.empty()) return;
    std::error_code ec;
    // A first run has no cache, which is normal and logs nothing.
    if (!std::filesystem::exists(cacheFile_, ec)) {
        RemoveStaleTemporary(cacheFile_);
        return;
    }
    std::string error;
    RemoveStaleTemporary(cacheFile_);
    auto text = ReadWholeFile(cacheFile_, &error);
    std::shared_ptr<const Config> c = text ? ParseCacheText(*text, error) : nullptr;
    if (!c) {
        const auto aside = KeepAside(cacheFile_);
        Log::Warning("remote configuration cache {} is unreadable ({}); kept aside as {}, starting with no configuration",
                     cacheFile_.string(), error, aside.string());
        return;
    }
    // The cache serves as the fetched configuration as well as the active one, so a fetch soon
    // after the start can be answered without the server.
    fetched_ = c;
    info_.fetchTime = c->fetchTime;
    active_.Store(c);
}

void LocalRemoteConfigClient::SaveCache(const Config& c) {
    if (cacheFile_.empty()) return;
    // Keyed objects write in sorted order ("fetchTime", then "values" by key) without the
    // ordered object's look-up per key.
    nlohmann::json j;
    j["fetchTime"] = c.fetchTime;
    nlohmann::json& values = j["values"] = nlohmann::json::object();
    for (const auto& [k, v] : c.values) values[k] = v;
    std::string error;
    // The replace handler writes a replacement character for invalid UTF-8, where the default one
    // would throw. A failed write only warns, and the configuration stays active for this run.
    if (!WriteFileAtomically(cacheFile_, j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace), &error))
        Log::Warning("remote configuration cache {} cannot be written: {}", cacheFile_.string(), error);
}

}  // namespace oc
