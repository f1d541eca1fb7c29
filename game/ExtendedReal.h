#pragma once
// Real numbers as an x87 FPU holds them in its registers: a sign, a 64-bit significand and a
// binary exponent. The movement rules add their per-frame amounts at this precision, and the
// periods players know depend on its rounding. The arithmetic here is done in plain integers,
// exactly, and rounded as the FPU rounds (to nearest, ties to even), so every CPU gives the
// same results whatever its own long double is.
//
// Only finite values are represented; callers deal with infinities and NaN themselves.
//
// The functions are defined here, below, so that the compiler can fold them into their
// callers: the movement rules use them for every figure in every frame.
#include <bit>
#include <cstdint>

struct ExtendedReal {
    bool negative = false;
    int32_t exponent = 0;     // the value is (-1)^negative x significand x 2^exponent
    uint64_t significand = 0; // bit 63 set, or 0 for zero
};

namespace extended {

// Exact: every finite double has at most 53 significant bits.
constexpr ExtendedReal FromDouble(double value);

// Rounded to the nearest double, ties to even, as storing an FPU register to memory does.
constexpr double ToDouble(const ExtendedReal& value);

// The exact sum or product, rounded once to 64 significant bits, as one FPU instruction does.
constexpr ExtendedReal Add(const ExtendedReal& a, const ExtendedReal& b);
constexpr ExtendedReal Multiply(int32_t factor, const ExtendedReal& value);

// a > b; zeros of either sign are equal.
constexpr bool Greater(const ExtendedReal& a, const ExtendedReal& b);

// A double added to a register and the sum stored as a double, rounded twice as the FPU does
// it: ToDouble(Add(FromDouble(value), amount)). Quicker where both are positive, as every
// figure's progress and its amount per frame are.
constexpr double AddToDouble(double value, const ExtendedReal& amount);

// --- how: every result is formed in a 128-bit integer, exactly or with the bits far below its
// last place folded into one, and then rounded once, the way the FPU itself works.

namespace detail {

// An unsigned integer of 128 bits.
struct Wide {
    uint64_t high = 0;
    uint64_t low = 0;
};

constexpr ExtendedReal Zero(bool negative) {
    return {negative, 0, 0};
}

// Rounding to nearest, ties to even: whether `kept` goes up by one, given the bits dropped below
// it (`rest`) and the value of half its last place (`half`).
constexpr bool RoundsUp(uint64_t kept, uint64_t rest, uint64_t half) {
    // Bitwise, not || and &&: which way a sum rounds is as good as random, and a mispredicted
    // branch costs more than the sum.
    return (rest > half) | ((rest == half) & ((kept & 1u) != 0));
}

// w without its lowest `dropped` bits (1 ... 64), rounded: at most 64 bits are left, or 0 where
// they round up to 2^64.
constexpr uint64_t RoundedDown(const Wide& w, int dropped) {
    uint64_t kept = w.high, rest = w.low, half = uint64_t{1} << 63;
    if (dropped < 64) {
        kept = w.high << (64 - dropped) | w.low >> dropped;
        rest = w.low & ((uint64_t{1} << dropped) - 1);
        half = uint64_t{1} << (dropped - 1);
    }
    return kept + RoundsUp(kept, rest, half);
}

// The value (-1)^negative x w x 2^exponent rounded to the 64 bits of an FPU register.
constexpr ExtendedReal RoundToRegister(bool negative, const Wide& w, int32_t exponent) {
    if (w.high == 0) {
        if (w.low == 0) return Zero(negative);
        const int shift = std::countl_zero(w.low); // fits: nothing to round
        return {negative, exponent - shift, w.low << shift};
    }
    const int dropped = 64 - std::countl_zero(w.high); // 1 ... 64 bits below the register's
    const uint64_t kept = RoundedDown(w, dropped);
    if (kept == 0) return {negative, exponent + dropped + 1, uint64_t{1} << 63}; // 2^64
    return {negative, exponent + dropped, kept};
}

// -1, 0 or 1 as |a| is less than, equal to or greater than |b|.
constexpr int CompareMagnitudes(const ExtendedReal& a, const ExtendedReal& b) {
    if (a.significand == 0 || b.significand == 0)
        return (a.significand != 0) - (b.significand != 0);
    if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
    if (a.significand != b.significand) return a.significand < b.significand ? -1 : 1;
    return 0;
}

constexpr int SignOf(const ExtendedReal& value) {
    return value.significand == 0 ? 0 : value.negative ? -1 : 1;
}

} // namespace detail

constexpr ExtendedReal FromDouble(double value) {
    const auto bits = std::bit_cast<uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biasedExponent = static_cast<int32_t>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    if (biasedExponent != 0) // normal: 1.fraction x 2^(biasedExponent - 1023)
        return {negative, biasedExponent - 1075 - 11, (fraction | uint64_t{1} << 52) << 11};
    if (fraction == 0) return detail::Zero(negative);
    const int shift = std::countl_zero(fraction); // subnormal: fraction x 2^-1074
    return {negative, -1074 - shift, fraction << shift};
}

constexpr double ToDouble(const ExtendedReal& value) {
    const uint64_t sign = uint64_t{value.negative} << 63;
    if (value.significand == 0) return std::bit_cast<double>(sign);
    const int64_t top = int64_t{value.exponent} + 63; // the binary place of the leading bit
    if (top > 1023) return std::bit_cast<double>(sign | uint64_t{0x7FF} << 52); // infinity
    // 53 significant bits, fewer where the value falls among the subnormals (below 2^-1022),
    // whose last place is 2^-1074.
    const int64_t dropped = top >= -1022 ? 11 : 11 + (-1022 - top);
    if (dropped > 64) return std::bit_cast<double>(sign); // below half the smallest subnormal
    const uint64_t kept = detail::RoundedDown({0, value.significand}, static_cast<int>(dropped));
    // The exponent field lies just above the 52 bits of the fraction, and a normal value's
    // leading bit adds one to it: rounding up to the next power of two (or from the largest
    // double to infinity, or from the largest subnormal to the smallest normal value) carries
    // into it by itself.
    const uint64_t exponentField = top >= -1022 ? static_cast<uint64_t>(top + 1022) : 0;
    return std::bit_cast<double>(sign | ((exponentField << 52) + kept));
}

constexpr ExtendedReal Add(const ExtendedReal& a, const ExtendedReal& b) {
    if (a.significand == 0 && b.significand == 0) return detail::Zero(a.negative && b.negative);
    if (b.significand == 0) return a;
    if (a.significand == 0) return b;
    // Copies, not references to one or the other: the compiler keeps them in registers.
    ExtendedReal larger = a, smaller = b;
    if (detail::CompareMagnitudes(a, b) < 0) {
        larger = b;
        smaller = a;
    }
    // 66 or more binary places apart, the smaller one is less than a quarter of the larger's
    // last place: the sum rounds back to the larger.
    const int32_t apart = larger.exponent - smaller.exponent;
    if (apart >= 66) return larger;
    // The larger's significand is shifted up over the smaller's, at most 63 places so that both
    // fit in 128 bits. 64 or 65 places apart, the smaller one's lowest one or two bits are
    // folded into its last bit instead: they lie below every bit that the rounding reads
    // except the last, which only tells whether anything lies below the half.
    uint64_t addend = smaller.significand;
    int32_t exponent = smaller.exponent;
    int shift = apart;
    if (shift > 63) {
        const int folded = shift - 63;
        addend = addend >> folded | ((addend & ((uint64_t{1} << folded) - 1)) != 0);
        exponent += folded;
        shift = 63;
    }
    detail::Wide sum{0, larger.significand};
    if (shift != 0) sum = {larger.significand >> (64 - shift), larger.significand << shift};
    if (larger.negative == smaller.negative) {
        sum.low += addend;
        sum.high += sum.low < addend;
    } else {
        sum.high -= sum.low < addend;
        sum.low -= addend;
        // x - x is +0 when rounding to nearest
        if (sum.high == 0 && sum.low == 0) return detail::Zero(false);
    }
    return detail::RoundToRegister(larger.negative, sum, exponent);
}

constexpr ExtendedReal Multiply(int32_t factor, const ExtendedReal& value) {
    const bool negative = (factor < 0) != value.negative;
    const uint64_t magnitude =
        factor < 0 ? uint64_t{0} - static_cast<uint64_t>(factor) : static_cast<uint64_t>(factor);
    // A 32-bit factor times a 64-bit significand in two 32 x 32-bit halves: 96 bits exactly.
    const uint64_t low = (value.significand & 0xFFFFFFFFu) * magnitude;
    const uint64_t high = (value.significand >> 32) * magnitude;
    detail::Wide product{high >> 32, high << 32};
    product.low += low;
    product.high += product.low < low;
    return detail::RoundToRegister(negative, product, value.exponent);
}

constexpr bool Greater(const ExtendedReal& a, const ExtendedReal& b) {
    const int signA = detail::SignOf(a), signB = detail::SignOf(b);
    if (signA != signB) return signA > signB;
    return signA * detail::CompareMagnitudes(a, b) > 0;
}

constexpr double AddToDouble(double value, const ExtendedReal& amount) {
    const auto bits = std::bit_cast<uint64_t>(value);
    if (bits == 0 && amount.significand != 0) return ToDouble(amount); // +0: a step just taken
    const auto field = static_cast<int32_t>(bits >> 52); // the exponent field, the sign above it
    const int32_t valueExponent = field - 1075 - 11;     // as FromDouble gives it
    const int32_t apart = valueExponent - amount.exponent;
    // Both positive and normal and at most 62 places apart, the sum has no zero, sign or
    // subnormal to mind and fits in 128 bits; far below the largest doubles it stays finite.
    if (field < 1 || field > 2000 || amount.negative || amount.significand == 0 || apart < -62 ||
        apart > 62 || amount.exponent > 900)
        return ToDouble(Add(FromDouble(value), amount));
    const uint64_t valueSignificand = bits << 11 | uint64_t{1} << 63;
    const bool valueIsLarger = apart >= 0;
    const uint64_t larger = valueIsLarger ? valueSignificand : amount.significand;
    const uint64_t smaller = valueIsLarger ? amount.significand : valueSignificand;
    int32_t exponent = valueIsLarger ? amount.exponent : valueExponent;
    const int shift = valueIsLarger ? apart : -apart;
    detail::Wide sum{(larger >> 1) >> (63 - shift), larger << shift}; // 0 <= shift <= 62
    sum.low += smaller;
    sum.high += sum.low < smaller;
    // To the register's 64 bits (the sum has 65 to 127), then to the double's 53.
    const int dropped = 64 - std::countl_zero(sum.high);
    uint64_t kept = detail::RoundedDown(sum, dropped);
    exponent += dropped;
    if (kept == 0) { // 2^64
        kept = uint64_t{1} << 63;
        ++exponent;
    }
    const uint64_t stored = detail::RoundedDown({0, kept}, 11);
    // As in ToDouble, the leading bit of what is stored adds one to the exponent field.
    return std::bit_cast<double>((static_cast<uint64_t>(exponent + 63 + 1022) << 52) + stored);
}

} // namespace extended
