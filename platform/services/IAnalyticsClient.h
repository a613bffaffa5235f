#pragma once
// The analytics client: named events with ordered parameters, user properties, collection
// switch and session time-out. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace oc {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double, std::int64_t> value;

    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, std::int64_t v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(static_cast<std::int64_t>(v)) {}
};

// One logged event as the local client records it.
struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    double gameTime = 0;  // game seconds when it was logged
};

class IAnalyticsClient {
public:
    virtual ~IAnalyticsClient() = default;
    // While collection is off, events and user properties are dropped.
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(std::string_view name) = 0;
    // Parameters keep their order.
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    // Inactivity after which a new session starts, seconds.
    virtual void SetInactivityTimeout(double seconds) = 0;
};

}  // namespace oc
