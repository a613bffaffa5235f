#pragma once
// LocalAnalyticsClient: appends every event as one JSON line
//   {"name": "...", "parameters": {"p": "v", ...}, "gameTime": 12.5}
// to the analytics file in the data directory (memory only when there is none) and keeps
// the events and user properties in memory for tests and session reports. The events in memory
// are a ring of records whose text and parameter lists are kept from event to event; the first
// kPreparedEvents records are made with the client, with room for a usual event, so logging
// allocates nothing until a session has logged more than that (or an event outgrows its record).

#include <vector>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/Event.h"
#include "engine/core/KeptRing.h"
#include "platform/services/IAnalyticsClient.h"
#include "platform/services/ServiceSettings.h"

namespace oc {

class Time;

class LocalAnalyticsClient : public IAnalyticsClient {
public:
    // file empty: keep events in memory only. time gives the game time of each event.
    LocalAnalyticsClient(const Time& time, std::filesystem::path file, const ServiceSettings::Analytics& settings);

    void SetCollectionEnabled(bool enabled) override { collectionEnabled_ = enabled; }
    using IAnalyticsClient::LogEvent;
    void LogEvent(std::string_view name) override { LogEvent(name, std::span<const AnalyticsParameter>()); }
    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void SetInactivityTimeout(double seconds) override { inactivityTimeoutSeconds_ = seconds; }

    // An hour of play logs about 300 events (a 300 s session 28-37).
    static constexpr std::size_t kPreparedEvents = 512;

    // What was logged, oldest first (at most the settings' memory limit).
    const KeptRing<AnalyticsEvent>& events() const { return events_; }
    // How many events with this name are in memory.
    int Count(std::string_view name) const;
    // The most recent event with this name, or null.
    const AnalyticsEvent* Last(std::string_view name) const;
    const std::map<std::string, std::string, std::less<>>& userProperties() const { return userProperties_; }
    bool collectionEnabled() const { return collectionEnabled_; }
    double inactivityTimeoutSeconds() const { return inactivityTimeoutSeconds_; }
    const std::filesystem::path& file() const { return file_; }
    void ClearEvents() { events_.Clear(); }
    // Raised with each event collected (session statistics), whatever the memory limit.
    Event<const AnalyticsEvent&> logged;

private:
    static AnalyticsEvent PreparedRecord();
    void Keep(AnalyticsEvent& record, std::string_view name, std::span<const AnalyticsParameter> parameters);
    void Append(const AnalyticsEvent& e);
    bool WriteLine(const AnalyticsEvent& e);

    const Time& time_;
    std::filesystem::path file_;
    std::ofstream out_;
    bool fileFailed_ = false;
    std::string line_;  // the line being written, kept from event to event
    std::size_t memoryLimit_;
    bool collectionEnabled_;
    double inactivityTimeoutSeconds_ = 1800;
    // The events in memory; without memory, each event passes through scratch_.
    KeptRing<AnalyticsEvent> events_;
    AnalyticsEvent scratch_;
    // Parameters with their strings, waiting for a record that needs more than it has.
    std::vector<LoggedParameter> spare_;
    std::map<std::string, std::string, std::less<>> userProperties_;
};

}  // namespace oc
