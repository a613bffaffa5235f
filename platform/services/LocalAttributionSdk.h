#pragma once
// LocalAttributionSdk: records the custom events and revenue reports it receives (the most
// recent kRecentRecords of each; counts by name stay exact).

#include <deque>
#include <map>

#include "platform/services/IAttributionSdk.h"
#include "platform/services/ServiceSettings.h"

namespace oc {

class LocalAttributionSdk : public IAttributionSdk {
public:
    struct Event {
        std::string name;
        StringParameters parameters;
    };
    explicit LocalAttributionSdk(const ServiceSettings::Attribution& settings) : deviceId_(settings.deviceId) {}

    std::string DeviceId() const override { return deviceId_; }
    static constexpr std::size_t kRecentRecords = 1000;
    void TrackEvent(std::string_view name, const StringParameters& parameters) override {
        ++counts_[std::string(name)];
        events_.push_back({std::string(name), parameters});
        if (events_.size() > kRecentRecords) events_.pop_front();
    }
    void TrackAdRevenue(const AdRevenueReport& report) override {
        revenueReports_.push_back(report);
        if (revenueReports_.size() > kRecentRecords) revenueReports_.pop_front();
    }

    const std::deque<Event>& events() const { return events_; }
    const std::deque<AdRevenueReport>& revenueReports() const { return revenueReports_; }
    int Count(std::string_view name) const {
        const auto it = counts_.find(name);
        return it == counts_.end() ? 0 : it->second;
    }

private:
    std::string deviceId_;
    std::deque<Event> events_;
    std::deque<AdRevenueReport> revenueReports_;
    std::map<std::string, int, std::less<>> counts_;
};

}  // namespace oc
