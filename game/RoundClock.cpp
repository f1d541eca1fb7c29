#include "game/RoundClock.h"

#include <cmath>

ClockReading ReadClock(double days) {
    const int64_t totalMs = std::llround(std::fabs(days) * 86400000.0);
    ClockReading clock;
    clock.milliseconds = static_cast<int32_t>(totalMs % 1000);
    clock.seconds = static_cast<int32_t>(totalMs / 1000 % 60);
    clock.minutes = static_cast<int32_t>(totalMs / 60000 % 60);
    clock.hours = static_cast<int32_t>(totalMs / 3600000);
    return clock;
}
