#pragma once
// The device's calendar date, for rules that count days (daily gems, rewards, quests).
// Game code never reads the system clock itself: it asks the engine's WallClock, which tests
// set to a fixed day.
//
// The short date text of a day is ISO 8601, "yyyy-MM-dd" ("2026-12-23"), independent of the
// device's locale, so a stored date always parses back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace oc {

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    bool operator==(const CivilDate&) const = default;

    // Days since 1970-01-01 (negative before).
    std::int64_t DayNumber() const;
    static CivilDate FromDayNumber(std::int64_t days);
    CivilDate AddDays(std::int64_t days) const { return FromDayNumber(DayNumber() + days); }

    // "yyyy-MM-dd".
    std::string ShortDateText() const;
    // Parses "yyyy-MM-dd" (a real calendar day); nothing for any other text.
    static std::optional<CivilDate> ParseShortDate(std::string_view text);
};

class WallClock {
public:
    // The device's local date, or the fixed day set for tests.
    CivilDate Today() const;
    // Fixes "today" (tests, replays); UseDeviceDate goes back to the device's clock.
    void SetToday(CivilDate day) { fixed_ = day; }
    void UseDeviceDate() { fixed_.reset(); }
    bool isFixed() const { return fixed_.has_value(); }

private:
    std::optional<CivilDate> fixed_;
};

}  // namespace oc
