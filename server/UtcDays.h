#pragma once
// Days of the UTC calendar, as the daily round counts them: days since 1970, and their
// "YYYY-MM-DD". Plain arithmetic, for the tickets and for reading a request's `day`.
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

} // namespace scores
