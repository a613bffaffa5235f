/*
 * Formats a count of seconds since 1970 as a UTC date and time.
 */
#include "platform/services/IRemoteConfigClient.h"

#include <cmath>
#include <ctime>

#include <fmt/format.h>

namespace oc {

std::string FormatUtcTime(double secondsSince1970) {
    // Floor keeps times before 1970 in the right second: -0.5 becomes -1, where a bare cast would
    // give 0.
    const std::time_t t = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm tm{};
    gmtime_r(&t, &tm);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour, tm.tm_min, tm.tm_sec);
}

}  // namespace oc
