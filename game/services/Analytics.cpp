/*
 * Forwards events and user properties to the analytics client once GameService has raised its
 * initialized flag; earlier calls return without a trace.
 */
#include "game/services/Analytics.h"

#include "game/services/AnalyticsEvents.h"
#include "game/services/GameService.h"
#include "platform/services/Services.h"

void Analytics::LogEventByName(std::string_view name) {
    // Needs a live service object as well as the flag; the other two methods check the flag alone.
    if (!GameService::Exists() || !GameService::ServicesInitialized()) return;
    oc::Services::Instance().analytics().LogEvent(name);
}

void Analytics::LogEventWatchVideo(std::string_view placement) {
    if (!GameService::ServicesInitialized()) return;
    oc::Services::Instance().analytics().LogEvent(
        AnalyticsEvents::kEventWatchVideo, {{AnalyticsEvents::kWatchVideoParameter, placement}});
}

void Analytics::SetUserProperty(std::string_view key, std::string_view value) {
    if (!GameService::ServicesInitialized()) return;
    oc::Services::Instance().analytics().SetUserProperty(key, value);
}
