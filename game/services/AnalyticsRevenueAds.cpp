/*
 * Turns one ImpressionData into two reports, first the analytics event and then the attribution
 * revenue record. Both take the mediation platform from the service settings and the currency from
 * kCurrency, so the two agree on them.
 */
#include "game/services/AnalyticsRevenueAds.h"

#include "game/services/AnalyticsEvents.h"
#include "platform/services/Services.h"

const std::string& AnalyticsRevenueAds::MediationPlatform() {
    return oc::Services::Instance().settings().ads.mediationPlatform;
}

void AnalyticsRevenueAds::SendEvent(const ImpressionData& data) {
    SendEventRealtime(data);
    // The same fields go out under other names than in the analytics event: AdUnitIdentifier is
    // "ad_unit" here and "ad_unit_name" there, AdFormat is "ad_type" here and "ad_format" there.
    const oc::StringParameter extra[] = {{"country", data.CountryCode},
                                         {"ad_unit", data.AdUnitIdentifier},
                                         {"ad_type", data.AdFormat},
                                         {"placement", data.Placement}};
    oc::Services::Instance().attribution().TrackAdRevenue(
        oc::AdRevenue{data.NetworkName, MediationPlatform(), kCurrency, data.Revenue, extra});
}

void AnalyticsRevenueAds::SendEventRealtime(const ImpressionData& data) {
    // Revenue is passed on as a number, unrounded, since a single impression can be worth a
    // fraction of a cent.
    oc::Services::Instance().analytics().LogEvent(AnalyticsEvents::kAdImpression,
                                                  {{"ad_platform", MediationPlatform()},
                                                   {"ad_source", data.NetworkName},
                                                   {"ad_unit_name", data.AdUnitIdentifier},
                                                   {"currency", kCurrency},
                                                   {"value", data.Revenue},
                                                   {"placement", data.Placement},
                                                   {"country_code", data.CountryCode},
                                                   {"ad_format", data.AdFormat}});
}
