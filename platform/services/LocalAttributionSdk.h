#pragma once
// LocalAttributionSdk: records the custom events and revenue reports it receives (the most
// recent kRecentRecords of each; counts by name stay exact). Both are copied into records kept
// from one to the next once kRecentRecords are kept; the first kPreparedRecords of each are made
// with the SDK, with room for a usual one.


#include "engine/core/KeptCounts.h"
#include "engine/core/KeptRing.h"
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
    // An hour of play sends about 200 revenue reports (a banner pays every refresh).
    static constexpr std::size_t kPreparedRecords = 256;
    static constexpr std::size_t kCountedNames = 64, kNameRoom = 48;
    using IAttributionSdk::TrackEvent;
    void TrackEvent(std::string_view name, std::span<const StringParameter> parameters) override;
    void TrackAdRevenue(const AdRevenue& report) override;

    const KeptRing<Event>& events() const { return events_; }
    // The kept reports, oldest first.
    const KeptRing<AdRevenueReport>& revenueReports() const { return revenueReports_; }
    int Count(std::string_view name) const { return static_cast<int>(counts_.Count(name)); }

private:
    std::string deviceId_;
    KeptRing<Event> events_;
    KeptRing<AdRevenueReport> revenueReports_;
    // Room for the events' names a session sends (a few dozen).
    KeptCounts counts_{kCountedNames, kNameRoom};
};

}  // namespace oc
