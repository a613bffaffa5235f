#pragma once
// The session's analytics, counted as they are logged: events by name and the paid ad
// impressions by format. The client keeps only its most recent events in memory, so a long
// session is counted here, event by event, instead of from what is left at its end.

#include <map>
#include <string>

#include "apps/runner/SessionReport.h"
#include "engine/core/Event.h"

namespace oc {
struct AnalyticsEvent;
class LocalAnalyticsClient;
class ServiceSettings;
}  // namespace oc

namespace overcity {

class AnalyticsTally {
public:
    // Counts what the client already holds, then listens; without a local client, nothing.
    AnalyticsTally();
    ~AnalyticsTally();
    AnalyticsTally(const AnalyticsTally&) = delete;
    AnalyticsTally& operator=(const AnalyticsTally&) = delete;

    // The impression events name their ad unit and placement but not their format (the
    // mediation leaves it empty): the configured units tell the formats apart.
    static void CountImpression(const oc::AnalyticsEvent& e, const oc::ServiceSettings& settings,
                                SessionReport::AdImpressions& ads);

    std::map<std::string, int> events;  // name -> times logged
    SessionReport::AdImpressions ads;

private:
    void Count(const oc::AnalyticsEvent& e);
    oc::LocalAnalyticsClient* client_ = nullptr;
    const oc::ServiceSettings* settings_ = nullptr;
    oc::EventToken token_ = 0;
};

}  // namespace overcity
