/*
 * Stands in for an attribution service by storing what it is told in memory. Tracked events and
 * revenue reports go into two separate lists in call order, and the accessors hand them back for
 * inspection.
 */
#pragma once
// LocalAttributionSdk: records the custom events and revenue reports it receives.

#include "platform/services/IAttributionSdk.h"
#include "platform/services/ServiceSettings.h"

namespace oc {

class LocalAttributionSdk : public IAttributionSdk {
public:
    // Owns copies of the name and parameters, so the caller's string_view need not outlive
    // TrackEvent.
    struct Event {
        std::string name;
        StringParameters parameters;
    };
    explicit LocalAttributionSdk(const ServiceSettings::Attribution& settings) : deviceId_(settings.deviceId) {}

    std::string DeviceId() const override { return deviceId_; }
    void TrackEvent(std::string_view name, const StringParameters& parameters) override {
        events_.push_back({std::string(name), parameters});
    }
    void TrackAdRevenue(const AdRevenueReport& report) override { revenueReports_.push_back(report); }

    // Refers to the live list: a later TrackEvent may reallocate it and invalidate references to
    // its elements.
    const std::vector<Event>& events() const { return events_; }
    const std::vector<AdRevenueReport>& revenueReports() const { return revenueReports_; }
    // Scans the whole list for an exact name match; ad revenue reports are not counted.
    int Count(std::string_view name) const {
        int n = 0;
        for (const auto& e : events_)
            if (e.name == name) ++n;
        return n;
    }

private:
    std::string deviceId_;
    std::vector<Event> events_;
    std::vector<AdRevenueReport> revenueReports_;
};

}  // namespace oc
