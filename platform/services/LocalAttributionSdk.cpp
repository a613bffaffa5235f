/*
 * Copies each event and revenue report into a ring slot, so the caller's views need not outlive
 * the call. The constructor fills part of both rings with slots whose strings already have room;
 * the tracking methods take a slot from Push and overwrite its fields, since a reused slot still
 * holds an earlier record.
 */
#include "platform/services/LocalAttributionSdk.h"

namespace oc {

namespace {
// Room a prepared record has: four extras (a report) or one parameter (an event), each text up
// to this long.
constexpr std::size_t kExtras = 4;
constexpr std::size_t kTextRoom = 40;

LocalAttributionSdk::Event PreparedEvent() {
    LocalAttributionSdk::Event e;
    e.name.reserve(kTextRoom);
    e.parameters.resize(1);
    e.parameters[0].first.reserve(kTextRoom);
    e.parameters[0].second.reserve(kTextRoom);
    return e;
}

// Copies views into kept pairs, reusing their strings.
void Keep(StringParameters& kept, std::span<const StringParameter> given) {
    // Pairs that stay keep their strings' capacity for assign to write into. A shorter list drops
    // the tail pairs with their room, and an empty one leaves no pairs.
    kept.resize(given.size());
    for (std::size_t i = 0; i < given.size(); ++i) {
        kept[i].first.assign(given[i].first);
        kept[i].second.assign(given[i].second);
    }
}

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
    revenueReports_.Prepare(kPreparedRecords, PreparedReport);
    events_.Prepare(kPreparedRecords, PreparedEvent);
}

void LocalAttributionSdk::TrackEvent(std::string_view name, std::span<const StringParameter> parameters) {
    // Counted apart from the ring, so the count goes on after old records are overwritten.
    counts_.Add(name);
    Event& kept = events_.Push(kRecentRecords, PreparedEvent);
    kept.name.assign(name);
    Keep(kept.parameters, parameters);
}

void LocalAttributionSdk::TrackAdRevenue(const AdRevenue& report) {
    AdRevenueReport& kept = revenueReports_.Push(kRecentRecords, PreparedReport);
    kept.networkName.assign(report.networkName);
    kept.mediationPlatform.assign(report.mediationPlatform);
    kept.currency.assign(report.currency);
    kept.revenue = report.revenue;
    Keep(kept.extra, report.extra);
}

}  // namespace oc
