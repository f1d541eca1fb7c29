#pragma once
// Real numbers as an x87 FPU holds them in its registers: a sign, a 64-bit significand and a
// binary exponent. The movement rules add their per-frame amounts at this precision, and the
// periods players know depend on its rounding. The arithmetic here is done in plain integers,
// exactly, and rounded as the FPU rounds (to nearest, ties to even), so every CPU gives the
// same results whatever its own long double is.
//
// Only finite values are represented; callers deal with infinities and NaN themselves.
#include <cstdint>

struct ExtendedReal {
    bool negative = false;
    int32_t exponent = 0;     // the value is (-1)^negative x significand x 2^exponent
    uint64_t significand = 0; // bit 63 set, or 0 for zero
};

namespace extended {

// Exact: every finite double has at most 53 significant bits.
ExtendedReal FromDouble(double value);

// Rounded to the nearest double, ties to even, as storing an FPU register to memory does.
double ToDouble(const ExtendedReal& value);

// The exact sum or product, rounded once to 64 significant bits, as one FPU instruction does.
ExtendedReal Add(const ExtendedReal& a, const ExtendedReal& b);
ExtendedReal Multiply(int32_t factor, const ExtendedReal& value);

// a > b; zeros of either sign are equal.
bool Greater(const ExtendedReal& a, const ExtendedReal& b);

} // namespace extended
