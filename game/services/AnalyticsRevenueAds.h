#pragma once
// The report of one paid ad impression: the analytics event "ad_impression_kestrel" with its
// eight parameters in a fixed order, then the attribution SDK's ad-revenue report. Sent
// straight to the clients: unlike Analytics, it does not wait for the service start-up.

#include <string>

#include "game/services/ImpressionData.h"

class AnalyticsRevenueAds {
public:
    static constexpr const char* kCurrency = "USD";

    static void SendEvent(const ImpressionData& data);
    // The analytics half of SendEvent.
    static void SendEventRealtime(const ImpressionData& data);

private:
    static const std::string& MediationPlatform();
};
