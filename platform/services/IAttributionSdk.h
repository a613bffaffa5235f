#pragma once
// The attribution SDK: the device's id, custom events with string parameters, and reports of
// ad revenue. Main thread only.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace oc {

using StringParameters = std::vector<std::pair<std::string, std::string>>;
using StringParameter = std::pair<std::string_view, std::string_view>;

// A report of one paid impression as the caller gives it: the texts are read during the call.
struct AdRevenue {
    std::string_view networkName;
    std::string_view mediationPlatform;
    std::string_view currency;  // "USD"
    double revenue = 0;
    std::span<const StringParameter> extra;  // in the order given
};

// A report as the local SDK keeps it.
struct AdRevenueReport {
    std::string networkName;
    std::string mediationPlatform;
    std::string currency;
    double revenue = 0;
    StringParameters extra;
};

class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    virtual std::string DeviceId() const = 0;
    // The parameters' texts are read during the call.
    virtual void TrackEvent(std::string_view name, std::span<const StringParameter> parameters) = 0;
    void TrackEvent(std::string_view name, std::initializer_list<StringParameter> parameters) {
        TrackEvent(name, std::span<const StringParameter>(parameters.begin(), parameters.size()));
    }
    virtual void TrackAdRevenue(const AdRevenue& report) = 0;
};

}  // namespace oc
