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
    char text[16];
    std::snprintf(text, sizeof text, "%04lld-W%02lld", static_cast<long long>(weekYear),
                  static_cast<long long>(week));
    return text;
}

} // namespace online
