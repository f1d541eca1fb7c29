/*
 * Splits a time in days into clock parts and formats minutes and seconds as text, keeping no state
 * between calls.
 */
#include "game/RoundClock.h"

#include <cmath>
#include <cstdio>

ClockReading ReadClock(double days) {
    // Rounding once, before the split, carries into every part: 59.9996 seconds become 60000 ms
    // and read 1:00, not 0:59.
    const int64_t totalMs = std::llround(std::fabs(days) * 86400000.0);
    ClockReading clock;
    clock.milliseconds = static_cast<int32_t>(totalMs % 1000);
    clock.seconds = static_cast<int32_t>(totalMs / 1000 % 60);
    clock.minutes = static_cast<int32_t>(totalMs / 60000 % 60);
    clock.hours = static_cast<int32_t>(totalMs / 3600000);
    return clock;
}

std::string ClockText(const char* label, const ClockReading& clock) {
    char text[64];
    // A long label cuts the text at 63 characters, still terminated.
    std::snprintf(text, sizeof text, "%s %d:%02d", label, clock.minutes, clock.seconds);
    return text;
}
