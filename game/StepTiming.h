#pragma once
// How the movement rules time their one-pixel steps. Progress is raised every frame by a small
// constant added in x87 extended precision and stored back as a double; that rounding is what
// gives the periods players know (0.4 -> one step every 5 frames, 0.5 -> every 6). Plain double
// arithmetic would give 4 and 5 frames instead. The arithmetic is done exactly in integers
// (ExtendedReal), so x86, ARM and WebAssembly all take the same steps on the same frames.
#include "game/ExtendedReal.h"

#include <cstdint>

// What Progress grows by each frame, as the FPU loads the decimal constants: the 64-bit
// significand of 0.1 is 0xCCCCCCCCCCCCCCCD (rounded up from ...CCCC.CCCC).
// Swimmers, bubbles and sinking zandrels:
inline constexpr ExtendedReal kProgressPerFrame{false, -67, 0xCCCCCCCCCCCCCCCDu}; // 0.1
// The hit submarine:
inline constexpr ExtendedReal kSinkingSubmarineProgressPerFrame{false, -68,
                                                                0xCCCCCCCCCCCCCCCDu}; // 0.05
// Score digits:
inline constexpr ExtendedReal kDigitProgressPerFrame{false, -64, 0x8000000000000000u}; // 0.5

// Progress + Amount, rounded twice: once to the 64-bit significand of the FPU register that
// holds the sum, and once more to 53 bits when the sum is stored back into the double. The
// first rounding is what makes 0.1 + 0.1 + 0.1 + 0.1 come out just below 0.4, not at it.
double AdvanceProgress(double progress, const ExtendedReal& amount);

// The sinking rules step unless (4 - Layer) x 0.1 > Progress, with the product formed and
// compared in extended precision, so the farther layers sink more slowly: every 4, 2, 1, 1
// frames for layers 1 ... 4.
bool SinkingStepDue(int32_t layer, double progress);
