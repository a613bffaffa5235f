/*
 * Checks that a tally of analytics events stays complete although the client that logs them drops
 * all but the newest. Impression logs ad impressions through the running services, and the tally,
 * made partway through the session, sorts them by placement or by unit.
 */
#include <gtest/gtest.h>

#include "apps/runner/AnalyticsTally.h"
#include "game/services/AnalyticsEvents.h"
#include "platform/services/LocalAnalyticsClient.h"
#include "platform/services/ServicesFixture.h"

namespace {

class AnalyticsTallyTest : public oc::testing::ServicesTest {
protected:
    void Impression(const char* unit, const char* placement) {
        services->analytics().LogEvent(AnalyticsEvents::kAdImpression,
                                       {{"ad_unit_name", std::string(unit)}, {"placement", std::string(placement)}});
    }
};

// The client keeps only its newest events; a long session's report still counts them all, and
// what was logged before the tally began.
TEST_F(AnalyticsTallyTest, CountsEveryEventAndImpressionByFormatBeyondWhatTheClientKeeps) {
    oc::ServiceSettings s = BaseSettings(dir);
    s.analytics.memoryLimit = 3;
    Start(s);
    services->analytics().LogEvent("first_open");
    // Made after first_open but before the nine impressions (4 + 1 + 2 + 1 + 1), which push
    // first_open out of a client that keeps three events.
    overcity::AnalyticsTally tally;
    for (int i = 0; i < 4; ++i) Impression("00000000000000a1", "inter_end_mission");
    Impression("00000000000000b2", "video_bribe");
    Impression("00000000000000d4", "");
    Impression("00000000000000d4", "");
    Impression("00000000000000c3", "");
    Impression("ffff", "");
    EXPECT_EQ(services->localAnalytics()->events().size(), 3u);
    EXPECT_EQ(tally.events["first_open"], 1);
    EXPECT_EQ(tally.events[AnalyticsEvents::kAdImpression], 9);
    EXPECT_EQ(tally.ads.interstitial["inter_end_mission"], 4);
    EXPECT_EQ(tally.ads.rewarded["video_bribe"], 1);
    // With an empty placement the unit name decides the format; a unit of no known format is
    // counted under its own name.
    EXPECT_EQ(tally.ads.banner["00000000000000d4"], 2);
    EXPECT_EQ(tally.ads.appOpen, 1);
    EXPECT_EQ(tally.ads.otherUnits["ffff"], 1);
}

}  // namespace
