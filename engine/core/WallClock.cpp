/*
 * Converts between calendar dates and day numbers, so that date arithmetic becomes integer
 * arithmetic, and reads and writes dates as fixed-width text. ParseShortDate uses the two
 * conversions as its validity check; Today returns the fixed day if one is set and otherwise asks
 * the system clock.
 */
#include "engine/core/WallClock.h"

#include <ctime>

#include <fmt/format.h>

namespace oc {

// Howard Hinnant's days-from-civil algorithms (proleptic Gregorian calendar).
std::int64_t CivilDate::DayNumber() const {
    // Years are counted from March, which puts the leap day last, so January and February belong
    // to the year before. For 1970-01-01: y = 1969, era = 4, yoe = 369, doy = 306, doe = 135080,
    // and 4 * 146097 + 135080 - 719468 = 0.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate CivilDate::FromDayNumber(std::int64_t z) {
    z += 719468;
    // Integer division truncates toward zero, so negative values are shifted first to round down
    // and keep doe in 0..146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    CivilDate d;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
    return d;
}

std::string CivilDate::ShortDateText() const { return fmt::format("{:04}-{:02}-{:02}", year, month, day); }

std::optional<CivilDate> CivilDate::ParseShortDate(std::string_view t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    auto digits = [&](std::size_t from, std::size_t n, int& out) {
        out = 0;
        for (std::size_t i = from; i < from + n; ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            out = out * 10 + (t[i] - '0');
        }
        return true;
    };
    CivilDate d;
    if (!digits(0, 4, d.year) || !digits(5, 2, d.month) || !digits(8, 2, d.day)) return std::nullopt;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return std::nullopt;
    // A day past the month's end ("2026-02-30") does not survive the round trip.
    if (FromDayNumber(d.DayNumber()) != d) return std::nullopt;
    return d;
}

CivilDate WallClock::Today() const {
    if (fixed_) return *fixed_;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace oc
