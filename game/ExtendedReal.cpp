// Extended-precision arithmetic in integers: every result is formed in a 128-bit integer, exactly
// or with the bits far below its last place folded into one, and then rounded once, the way the
// FPU itself works.
#include "game/ExtendedReal.h"

#include <bit>

namespace {

// An unsigned integer of 128 bits.
struct Wide {
    uint64_t high = 0;
    uint64_t low = 0;
};

ExtendedReal Zero(bool negative) {
    return {negative, 0, 0};
}

// Rounding to nearest, ties to even: whether `kept` goes up by one, given the bits dropped below
// it (`rest`) and the value of half its last place (`half`).
bool RoundsUp(uint64_t kept, uint64_t rest, uint64_t half) {
    return rest > half || (rest == half && (kept & 1u) != 0);
}

// The value (-1)^negative x w x 2^exponent rounded to the 64 bits of an FPU register.
ExtendedReal RoundToRegister(bool negative, const Wide& w, int32_t exponent) {
    if (w.high == 0) {
        if (w.low == 0) return Zero(negative);
        const int shift = std::countl_zero(w.low); // fits: nothing to round
        return {negative, exponent - shift, w.low << shift};
    }
    const int dropped = 64 - std::countl_zero(w.high); // 1 ... 64 bits below the register's
    uint64_t kept = w.high, rest = w.low, half = uint64_t{1} << 63;
    if (dropped < 64) {
        kept = w.high << (64 - dropped) | w.low >> dropped;
        rest = w.low & ((uint64_t{1} << dropped) - 1);
        half = uint64_t{1} << (dropped - 1);
    }
    exponent += dropped;
    if (RoundsUp(kept, rest, half) && ++kept == 0) // 2^64
        return {negative, exponent + 1, uint64_t{1} << 63};
    return {negative, exponent, kept};
}

// -1, 0 or 1 as |a| is less than, equal to or greater than |b|.
int CompareMagnitudes(const ExtendedReal& a, const ExtendedReal& b) {
    if (a.significand == 0 || b.significand == 0)
        return (a.significand != 0) - (b.significand != 0);
    if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
    if (a.significand != b.significand) return a.significand < b.significand ? -1 : 1;
    return 0;
}

int SignOf(const ExtendedReal& value) {
    return value.significand == 0 ? 0 : value.negative ? -1 : 1;
}

} // namespace

namespace extended {

ExtendedReal FromDouble(double value) {
    const auto bits = std::bit_cast<uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biasedExponent = static_cast<int32_t>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    if (biasedExponent != 0) // normal: 1.fraction x 2^(biasedExponent - 1023)
        return {negative, biasedExponent - 1075 - 11, (fraction | uint64_t{1} << 52) << 11};
    if (fraction == 0) return Zero(negative);
    const int shift = std::countl_zero(fraction); // subnormal: fraction x 2^-1074
    return {negative, -1074 - shift, fraction << shift};
}

double ToDouble(const ExtendedReal& value) {
    const uint64_t sign = uint64_t{value.negative} << 63;
    if (value.significand == 0) return std::bit_cast<double>(sign);
    const int64_t top = int64_t{value.exponent} + 63; // the binary place of the leading bit
    if (top > 1023) return std::bit_cast<double>(sign | uint64_t{0x7FF} << 52); // infinity
    // 53 significant bits, fewer where the value falls among the subnormals (below 2^-1022),
    // whose last place is 2^-1074.
    const int64_t dropped = top >= -1022 ? 11 : 11 + (-1022 - top);
    if (dropped > 64) return std::bit_cast<double>(sign); // below half the smallest subnormal
    uint64_t kept = 0, rest = value.significand;
    if (dropped < 64) {
        kept = value.significand >> dropped;
        rest = value.significand & ((uint64_t{1} << dropped) - 1);
    }
    if (RoundsUp(kept, rest, uint64_t{1} << (dropped - 1))) ++kept;
    // The exponent field lies just above the 52 bits of the fraction, and a normal value's
    // leading bit adds one to it: rounding up to the next power of two (or from the largest
    // double to infinity, or from the largest subnormal to the smallest normal value) carries
    // into it by itself.
    const uint64_t exponentField = top >= -1022 ? static_cast<uint64_t>(top + 1022) : 0;
    return std::bit_cast<double>(sign | ((exponentField << 52) + kept));
}

ExtendedReal Add(const ExtendedReal& a, const ExtendedReal& b) {
    if (a.significand == 0 && b.significand == 0) return Zero(a.negative && b.negative);
    if (b.significand == 0) return a;
    if (a.significand == 0) return b;
    const bool aIsLarger = CompareMagnitudes(a, b) >= 0;
    const ExtendedReal& larger = aIsLarger ? a : b;
    const ExtendedReal& smaller = aIsLarger ? b : a;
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
    Wide sum{0, larger.significand};
    if (shift != 0) sum = {larger.significand >> (64 - shift), larger.significand << shift};
    if (larger.negative == smaller.negative) {
        sum.low += addend;
        sum.high += sum.low < addend;
    } else {
        sum.high -= sum.low < addend;
        sum.low -= addend;
        if (sum.high == 0 && sum.low == 0) return Zero(false); // x - x is +0 rounding to nearest
    }
    return RoundToRegister(larger.negative, sum, exponent);
}

ExtendedReal Multiply(int32_t factor, const ExtendedReal& value) {
    const bool negative = (factor < 0) != value.negative;
    const uint64_t magnitude =
        factor < 0 ? uint64_t{0} - static_cast<uint64_t>(factor) : static_cast<uint64_t>(factor);
    // A 32-bit factor times a 64-bit significand in two 32 x 32-bit halves: 96 bits exactly.
    const uint64_t low = (value.significand & 0xFFFFFFFFu) * magnitude;
    const uint64_t high = (value.significand >> 32) * magnitude;
    Wide product{high >> 32, high << 32};
    product.low += low;
    product.high += product.low < low;
    return RoundToRegister(negative, product, value.exponent);
}

bool Greater(const ExtendedReal& a, const ExtendedReal& b) {
    const int signA = SignOf(a), signB = SignOf(b);
    if (signA != signB) return signA > signB;
    return signA * CompareMagnitudes(a, b) > 0;
}

} // namespace extended
