#pragma once
// The week of a day as the week's table names it: its ISO 8601 week ("2026-W51"), which begins
// on a Monday and belongs to the year that holds its Thursday.
#include <string>

namespace online {

// The week of the day "YYYY-MM-DD"; empty for anything that is no date.
std::string IsoWeek(const std::string& day);

} // namespace online
