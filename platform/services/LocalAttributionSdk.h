#pragma once
// LocalAttributionSdk: records the custom events and revenue reports it receives (the most
// recent kRecentRecords of each; counts by name stay exact). Revenue reports are copied into
// records kept from report to report once kRecentRecords are kept; the first kPreparedReports
// are made with the SDK, with room for a usual report.

#include <deque>
#include <iterator>
#include <map>
#include <vector>

#include "platform/services/IAttributionSdk.h"
#include "platform/services/ServiceSettings.h"

namespace oc {

class LocalAttributionSdk : public IAttributionSdk {
public:
    struct Event {
        std::string name;
        StringParameters parameters;
    };
    explicit LocalAttributionSdk(const ServiceSettings::Attribution& settings);

    std::string DeviceId() const override { return deviceId_; }
    static constexpr std::size_t kRecentRecords = 1000;
    void TrackEvent(std::string_view name, const StringParameters& parameters) override {
        if (auto it = counts_.find(name); it != counts_.end()) ++it->second;
        else counts_.emplace(std::string(name), 1);
        events_.push_back({std::string(name), parameters});
        if (events_.size() > kRecentRecords) events_.pop_front();
    }
    void TrackAdRevenue(const AdRevenue& report) override;

    const std::deque<Event>& events() const { return events_; }
    static constexpr std::size_t kPreparedReports = 32;
    // The kept reports, oldest first.
    class RecentReports {
    public:
        std::size_t size() const { return sdk_.reportCount_; }
        bool empty() const { return sdk_.reportCount_ == 0; }
        const AdRevenueReport& operator[](std::size_t i) const {
            return sdk_.reports_[(sdk_.oldestReport_ + i) % sdk_.reports_.size()];
        }
        class iterator {
        public:
            using value_type = AdRevenueReport;
            using difference_type = std::ptrdiff_t;
            using reference = const AdRevenueReport&;
            using pointer = const AdRevenueReport*;
            using iterator_category = std::forward_iterator_tag;
            reference operator*() const { return (*reports_)[i_]; }
            pointer operator->() const { return &(*reports_)[i_]; }
            iterator& operator++() {
                ++i_;
                return *this;
            }
            bool operator==(const iterator& o) const { return i_ == o.i_; }

        private:
            friend class RecentReports;
            iterator(const RecentReports* reports, std::size_t i) : reports_(reports), i_(i) {}
            const RecentReports* reports_;
            std::size_t i_;
        };
        iterator begin() const { return iterator(this, 0); }
        iterator end() const { return iterator(this, size()); }

    private:
        friend class LocalAttributionSdk;
        explicit RecentReports(const LocalAttributionSdk& sdk) : sdk_(sdk) {}
        const LocalAttributionSdk& sdk_;
    };
    RecentReports revenueReports() const { return RecentReports(*this); }
    int Count(std::string_view name) const {
        const auto it = counts_.find(name);
        return it == counts_.end() ? 0 : it->second;
    }

private:
    std::string deviceId_;
    std::deque<Event> events_;
    // reportCount_ reports from oldestReport_, around a ring that grows up to kRecentRecords.
    std::vector<AdRevenueReport> reports_;
    std::size_t oldestReport_ = 0;
    std::size_t reportCount_ = 0;
    std::map<std::string, int, std::less<>> counts_;
};

}  // namespace oc
