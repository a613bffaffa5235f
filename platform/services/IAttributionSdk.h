#pragma once
// The attribution SDK: the device's id, custom events with string parameters, and reports of
// ad revenue. Main thread only.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace oc {

using StringParameters = std::vector<std::pair<std::string, std::string>>;

struct AdRevenueReport {
    std::string networkName;
    std::string mediationPlatform;
    std::string currency;  // "USD"
    double revenue = 0;
    StringParameters extra;  // in the order given
};

class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    virtual std::string DeviceId() const = 0;
    virtual void TrackEvent(std::string_view name, const StringParameters& parameters) = 0;
    virtual void TrackAdRevenue(const AdRevenueReport& report) = 0;
};

}  // namespace oc
