#pragma once
// The game's guarded way to log analytics: every call is dropped (not queued) until the
// service object has started the clients.

#include <string_view>

class Analytics {
public:
    // Logs an event without parameters, when the service object exists and the clients run.
    static void LogEventByName(std::string_view name);
    // Logs "event_watch_video" with "watch_video" = placement, when the clients run.
    static void LogEventWatchVideo(std::string_view placement);
    static void SetUserProperty(std::string_view key, std::string_view value);
};
