#include "online/IsoWeek.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace online {

namespace {

// Days since 1970-01-01 of a date of the Gregorian calendar, and back (the civil calendar's
// arithmetic on eras of 400 years).
int64_t DaysFromCivil(int64_t year, int month, int day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

int64_t YearOfDays(int64_t days) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    return yearOfEra + era * 400 + (monthIndex >= 10 ? 1 : 0);
}

} // namespace

std::string IsoWeek(const std::string& day) {
    int year = 0, month = 0, date = 0;
    char end = 0;
    if (day.size() != 10 || day[4] != '-' || day[7] != '-' ||
        !std::all_of(day.begin(), day.end(),
                     [](char c) { return c == '-' || (c >= '0' && c <= '9'); }) ||
        std::sscanf(day.c_str(), "%4d-%2d-%2d%c", &year, &month, &date, &end) != 3 || month < 1 ||
        month > 12 || date < 1)
        return {};
    const int64_t days = DaysFromCivil(year, month, date);
    const int64_t nextMonth =
        month < 12 ? DaysFromCivil(year, month + 1, 1) : DaysFromCivil(year + 1, 1, 1);
    if (days >= nextMonth) return {}; // past the month's end
    // The week is the year's that holds its Thursday; 1970-01-01 was a Thursday.
    const int64_t mondayBased = ((days + 3) % 7 + 7) % 7;
    const int64_t thursday = days - mondayBased + 3;
    const int64_t weekYear = YearOfDays(thursday);
    const int64_t week = (thursday - DaysFromCivil(weekYear, 1, 1)) / 7 + 1;
    char text[48]; // room for any number the format could be given
    std::snprintf(text, sizeof text, "%04lld-W%02lld", static_cast<long long>(weekYear),
                  static_cast<long long>(week));
    return text;
}

std::optional<std::pair<int64_t, int64_t>> WeekSpan(const std::string& week) {
    int year = 0, number = 0;
    char end = 0;
    if (week.size() != 8 || week[4] != '-' || week[5] != 'W' ||
        std::sscanf(week.c_str(), "%4d-W%2d%c", &year, &number, &end) != 2 || number < 1)
        return std::nullopt;
    // Week 1 holds the year's first Thursday, and so the 4th of January.
    const int64_t fourth = DaysFromCivil(year, 1, 4);
    const int64_t monday = fourth - ((fourth + 3) % 7 + 7) % 7 + 7 * (number - 1);
    if (YearOfDays(monday + 3) != year) return std::nullopt; // no such week in that year
    return std::pair{monday * 86400, (monday + 7) * 86400};
}

std::optional<int64_t> SecondsOfTime(const std::string& time) {
    int year = 0, month = 0, date = 0, hour = 0, minute = 0, second = 0;
    char end = 0;
    if (time.size() != 20 || time[10] != 'T' || time[19] != 'Z' ||
        std::sscanf(time.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%c", &year, &month, &date, &hour,
                    &minute, &second, &end) != 6 ||
        IsoWeek(time.substr(0, 10)).empty() || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    return DaysFromCivil(year, month, date) * 86400 + hour * 3600 + minute * 60 + second;
}

} // namespace online
