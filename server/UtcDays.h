#pragma once
// Days and weeks of the UTC calendar, as the daily round and the week's table count them: days
// since 1970 and their "YYYY-MM-DD"; ISO weeks (Monday to Sunday, the first the one with the
// year's first Thursday) and their "YYYY-Www". Plain arithmetic, for the tickets, the tables
// and for reading a request's `day` and `week`.
#include <cstdint>
#include <optional>
#include <string>

namespace scores {

// The UTC day of `secondsSince1970`, counted in days since 1970 and as "YYYY-MM-DD".
inline int64_t DayOf(int64_t secondsSince1970) {
    return secondsSince1970 >= 0 ? secondsSince1970 / 86400 : (secondsSince1970 - 86399) / 86400;
}
std::string DayText(int64_t day);
// The day "YYYY-MM-DD" names (a real date of the years 1970 to 9999), or nothing.
std::optional<int64_t> ParseDay(const std::string& text);

// The ISO week the day (since 1970) lies in, as "YYYY-Www": 2027-01-04, a Monday, is "2027-W01";
// 2026-12-31, a Thursday, "2026-W53"; 2027-01-03, a Sunday, "2026-W53" too.
std::string WeekText(int64_t day);
// The Monday (a day since 1970) that begins the week "YYYY-Www" names (a week of an ISO year of
// 1970 to 9999 that has it: W53 only in the years that have 53), or nothing.
std::optional<int64_t> ParseWeek(const std::string& text);

} // namespace scores
