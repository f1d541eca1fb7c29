#include "server/UtcDays.h"

#include <chrono>
#include <cstdio>

namespace scores {
namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// The digits of text[first, first + count), or -1 where one is not a digit.
int Digits(const std::string& text, size_t first, size_t count) {
    int value = 0;
    for (size_t i = first; i < first + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

int64_t DayOfDate(const year_month_day& date) {
    return sys_days{date}.time_since_epoch().count();
}

year_month_day DateOfDay(int64_t day) {
    return year_month_day{sys_days{std::chrono::days{day}}};
}

// Monday 0 to Sunday 6; 1970-01-01 was a Thursday.
int64_t WeekdayOf(int64_t day) {
    return ((day + 3) % 7 + 7) % 7;
}

} // namespace

std::string DayText(int64_t day) {
    const year_month_day date = DateOfDay(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::optional<int64_t> ParseDay(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0) return std::nullopt;
    const year_month_day date{std::chrono::year{year},
                              std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    if (year < 1970 || !date.ok()) return std::nullopt;
    return DayOfDate(date);
}

// A week belongs to the year of its Thursday, and its number counts the Thursdays of that year.
std::string WeekText(int64_t day) {
    const int64_t thursday = day - WeekdayOf(day) + 3;
    const std::chrono::year year = DateOfDay(thursday).year();
    const int64_t newYear = DayOfDate({year, std::chrono::January, std::chrono::day{1}});
    char text[16];
    std::snprintf(text, sizeof text, "%04d-W%02d", static_cast<int>(year),
                  static_cast<int>((thursday - newYear) / 7 + 1));
    return text;
}

std::optional<int64_t> ParseWeek(const std::string& text) {
    if (text.size() != 8 || text[4] != '-' || text[5] != 'W') return std::nullopt;
    const int year = Digits(text, 0, 4), week = Digits(text, 6, 2);
    if (year < 1970 || week < 1 || week > 53) return std::nullopt;
    // The year's first week holds its 4 January.
    const int64_t fourth =
        DayOfDate({std::chrono::year{year}, std::chrono::January, std::chrono::day{4}});
    const int64_t monday = fourth - WeekdayOf(fourth) + 7 * (week - 1);
    if (DateOfDay(monday + 3).year() != std::chrono::year{year}) return std::nullopt;
    return monday;
}

} // namespace scores
