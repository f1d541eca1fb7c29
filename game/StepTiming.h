#pragma once
// How the movement rules time their one-pixel steps. Progress is raised every frame by a small
// constant added in x87 extended precision and stored back as a double; that rounding is what
// gives the periods players know (0.4 -> one step every 5 frames, 0.5 -> every 6). Plain double
// arithmetic would give 4 and 5 frames instead.
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the step periods need long double to be the x87 80-bit extended type");

// What Progress grows by each frame: swimmers, bubbles and sinking zandrels; the hit
// submarine; score digits.
inline constexpr long double kProgressPerFrame = 0.1L;
inline constexpr long double kSinkingSubmarineProgressPerFrame = 0.05L;
inline constexpr long double kDigitProgressPerFrame = 0.5L;

// Progress + Amount in extended precision, stored back as a double.
inline double AdvanceProgress(double progress, long double amount) {
    return static_cast<double>(static_cast<long double>(progress) + amount);
}

// The sinking rules step unless (4 - Layer) x 0.1 > Progress, compared in extended precision,
// so the farther layers sink more slowly: every 4, 2, 1, 1 frames for layers 1 ... 4.
inline bool SinkingStepDue(int32_t layer, double progress) {
    return !(static_cast<long double>(4 - layer) * 0.1L > static_cast<long double>(progress));
}
