#pragma once
// The analytics client: named events with ordered parameters, user properties, collection
// switch and session time-out. Main thread only.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace oc {

// A parameter as given to LogEvent: its name and text are read during the call only, so a
// caller passes views of what it already has and nothing is copied for the call.
struct AnalyticsParameter {
    std::string_view name;
    std::variant<std::string_view, double, std::int64_t> value;

    AnalyticsParameter(std::string_view n, std::string_view v) : name(n), value(v) {}
    AnalyticsParameter(std::string_view n, const char* v) : name(n), value(std::string_view(v)) {}
    AnalyticsParameter(std::string_view n, const std::string& v) : name(n), value(std::string_view(v)) {}
    AnalyticsParameter(std::string_view n, double v) : name(n), value(v) {}
    AnalyticsParameter(std::string_view n, std::int64_t v) : name(n), value(v) {}
    AnalyticsParameter(std::string_view n, int v) : name(n), value(static_cast<std::int64_t>(v)) {}
};

// A parameter of a logged event, as the local client keeps it.
struct LoggedParameter {
    std::string name;
    std::variant<std::string, double, std::int64_t> value;
};

// One logged event as the local client records it.
struct AnalyticsEvent {
    std::string name;
    std::vector<LoggedParameter> parameters;
    double gameTime = 0;  // game seconds when it was logged
};

class IAnalyticsClient {
public:
    virtual ~IAnalyticsClient() = default;
    // While collection is off, events and user properties are dropped.
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(std::string_view name) = 0;
    // Parameters keep their order.
    virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;
    void LogEvent(std::string_view name, std::initializer_list<AnalyticsParameter> parameters) {
        LogEvent(name, std::span<const AnalyticsParameter>(parameters.begin(), parameters.size()));
    }
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    // Inactivity after which a new session starts, seconds.
    virtual void SetInactivityTimeout(double seconds) = 0;
};

}  // namespace oc
