#include "platform/services/LocalAttributionSdk.h"

namespace oc {

namespace {
// Room a prepared report has: four extras, each text up to this long.
constexpr std::size_t kExtras = 4;
constexpr std::size_t kTextRoom = 24;

AdRevenueReport PreparedReport() {
    AdRevenueReport r;
    r.networkName.reserve(kTextRoom);
    r.mediationPlatform.reserve(kTextRoom);
    r.extra.resize(kExtras);
    for (auto& [name, value] : r.extra) {
        name.reserve(kTextRoom);
        value.reserve(kTextRoom);
    }
    return r;
}
}  // namespace

LocalAttributionSdk::LocalAttributionSdk(const ServiceSettings::Attribution& settings) : deviceId_(settings.deviceId) {
    reports_.reserve(kPreparedReports);
    for (std::size_t i = 0; i < kPreparedReports; ++i) reports_.push_back(PreparedReport());
}

void LocalAttributionSdk::TrackAdRevenue(const AdRevenue& report) {
    if (reportCount_ == kRecentRecords) {
        oldestReport_ = (oldestReport_ + 1) % reports_.size();
        --reportCount_;
    }
    if (reportCount_ == reports_.size()) reports_.push_back(PreparedReport());  // still in order
    AdRevenueReport& kept = reports_[(oldestReport_ + reportCount_++) % reports_.size()];
    kept.networkName.assign(report.networkName);
    kept.mediationPlatform.assign(report.mediationPlatform);
    kept.currency.assign(report.currency);
    kept.revenue = report.revenue;
    kept.extra.resize(report.extra.size());
    for (std::size_t i = 0; i < report.extra.size(); ++i) {
        kept.extra[i].first.assign(report.extra[i].first);
        kept.extra[i].second.assign(report.extra[i].second);
    }
}

}  // namespace oc
