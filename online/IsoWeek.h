#pragma once
// The week of a day as the week's table names it: its ISO 8601 week ("2026-W51"), which begins
// on a Monday and belongs to the year that holds its Thursday.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace online {

// The week of the day "YYYY-MM-DD"; empty for anything that is no date.
std::string IsoWeek(const std::string& day);

// The seconds since 1970 (UTC) at which the week "YYYY-Www" begins and ends (its Monday and the
// next one, at midnight); nothing for anything that is no such week.
std::optional<std::pair<int64_t, int64_t>> WeekSpan(const std::string& week);

// The seconds since 1970 of a time as the service writes it, "2026-12-15T21:04:11Z"; nothing
// for anything else.
std::optional<int64_t> SecondsOfTime(const std::string& time);

} // namespace online
