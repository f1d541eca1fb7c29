#pragma once
// The round clock: 90 seconds of play, kept as date-time values in days.
#include <cstdint>
#include <string>

constexpr double kRoundLengthDays = 90.0 / 86400.0;

// Time left of the round in days; negative once it has run out.
inline double RemainingRoundTime(double roundStart, double now) {
    return kRoundLengthDays - (now - roundStart);
}

struct ClockReading {
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t milliseconds = 0;
};

// A time in days rounded to whole milliseconds and split into its parts; seconds are cut,
// not rounded. A negative time reads as the amount below zero.
ClockReading ReadClock(double days);

// The clock as the round shows it: the label, the minutes and the seconds in two digits, so that
// 67 seconds left read "Zeit: 1:07" and never look like 1:70.
std::string ClockText(const char* label, const ClockReading& clock);
