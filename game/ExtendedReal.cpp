// Extended-precision arithmetic in integers: every result is first formed exactly in a 192-bit
// integer and then rounded once, the way the FPU itself works.
#include "game/ExtendedReal.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// An unsigned integer of 192 bits, least significant word first: enough for the exact sum of two
// 64-bit significands whose exponents differ by less than 128.
struct Wide {
    uint64_t word[3] = {0, 0, 0};
};

Wide WideOf(uint64_t value) {
    return {{value, 0, 0}};
}

Wide ShiftedLeft(uint64_t value, int by) { // 0 <= by < 128
    Wide w;
    const int words = by / 64, bits = by % 64;
    w.word[words] = value << bits;
    if (bits != 0) w.word[words + 1] = value >> (64 - bits);
    return w;
}

Wide Plus(const Wide& a, const Wide& b) {
    Wide sum;
    uint64_t carry = 0;
    for (int i = 0; i < 3; ++i) {
        const uint64_t withCarry = a.word[i] + carry;
        carry = withCarry < carry;
        sum.word[i] = withCarry + b.word[i];
        carry += sum.word[i] < withCarry;
    }
    return sum;
}

Wide Minus(const Wide& a, const Wide& b) { // a >= b
    Wide difference;
    uint64_t borrow = 0;
    for (int i = 0; i < 3; ++i) {
        const uint64_t withBorrow = a.word[i] - borrow;
        borrow = a.word[i] < borrow;
        difference.word[i] = withBorrow - b.word[i];
        borrow += withBorrow < b.word[i];
    }
    return difference;
}

int HighestBit(const Wide& w) { // -1 for zero
    for (int i = 2; i >= 0; --i)
        if (w.word[i] != 0) return i * 64 + 63 - std::countl_zero(w.word[i]);
    return -1;
}

bool BitAt(const Wide& w, int index) {
    return index >= 0 && index < 192 && ((w.word[index / 64] >> (index % 64)) & 1u) != 0;
}

bool AnyBitBelow(const Wide& w, int index) {
    for (int i = 0; i < 3 && i * 64 < index; ++i) {
        const int bits = std::min(index - i * 64, 64);
        const uint64_t mask = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
        if ((w.word[i] & mask) != 0) return true;
    }
    return false;
}

uint64_t SixtyFourBitsFrom(const Wide& w, int index) { // 0 <= index < 192
    const int word = index / 64, bit = index % 64;
    uint64_t bits = w.word[word] >> bit;
    if (bit != 0 && word < 2) bits |= w.word[word + 1] << (64 - bit);
    return bits;
}

ExtendedReal Zero(bool negative) {
    return {negative, 0, 0};
}

// The exact value (-1)^negative x w x 2^exponent, rounded to nearest with ties to even so that
// no bit of w below `lowestKept` survives. At most 64 bits may remain above it.
ExtendedReal RoundExact(bool negative, const Wide& w, int32_t exponent, int lowestKept) {
    const int top = HighestBit(w);
    if (top < 0) return Zero(negative);
    if (lowestKept <= 0) // nothing to drop
        return {negative, exponent - (63 - top), w.word[0] << (63 - top)};
    lowestKept = std::min(lowestKept, 191);           // far below the value: rounds to zero
    uint64_t kept = SixtyFourBitsFrom(w, lowestKept); // nothing lies above `top`
    int32_t keptExponent = exponent + lowestKept;
    const bool half = BitAt(w, lowestKept - 1);
    if (half && (AnyBitBelow(w, lowestKept - 1) || (kept & 1u) != 0)) {
        if (++kept == 0) return {negative, keptExponent + 1, uint64_t{1} << 63}; // 2^64
    }
    if (kept == 0) return Zero(negative);
    const int shift = std::countl_zero(kept);
    return {negative, keptExponent - shift, kept << shift};
}

// Rounded to the 64 bits of an FPU register.
ExtendedReal RoundToRegister(bool negative, const Wide& w, int32_t exponent) {
    return RoundExact(negative, w, exponent, HighestBit(w) - 63);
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
    if (biasedExponent == 0) // zero or subnormal: fraction x 2^-1074
        return RoundExact(negative, WideOf(fraction), -1074, 0);
    return RoundExact(negative, WideOf(fraction | uint64_t{1} << 52), biasedExponent - 1075, 0);
}

double ToDouble(const ExtendedReal& value) {
    if (value.significand == 0) return value.negative ? -0.0 : 0.0;
    // 53 significant bits, fewer where the value falls among the subnormals (below 2^-1022),
    // whose last place is 2^-1074.
    const int lowestKept = std::max(63 - 52, -1074 - value.exponent);
    const ExtendedReal rounded =
        RoundExact(value.negative, WideOf(value.significand), value.exponent, lowestKept);
    if (rounded.significand == 0) return value.negative ? -0.0 : 0.0;
    // The rounded significand has at most 53 bits, so both steps below are exact.
    const double magnitude = std::ldexp(static_cast<double>(rounded.significand), rounded.exponent);
    return rounded.negative ? -magnitude : magnitude;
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
    const Wide largerBits = ShiftedLeft(larger.significand, apart);
    const Wide smallerBits = WideOf(smaller.significand);
    if (larger.negative == smaller.negative)
        return RoundToRegister(larger.negative, Plus(largerBits, smallerBits), smaller.exponent);
    const Wide difference = Minus(largerBits, smallerBits);
    if (HighestBit(difference) < 0) return Zero(false); // x - x is +0 when rounding to nearest
    return RoundToRegister(larger.negative, difference, smaller.exponent);
}

ExtendedReal Multiply(int32_t factor, const ExtendedReal& value) {
    const bool negative = (factor < 0) != value.negative;
    const uint64_t magnitude =
        factor < 0 ? uint64_t{0} - static_cast<uint64_t>(factor) : static_cast<uint64_t>(factor);
    // A 32-bit factor times a 64-bit significand in two 32 x 32-bit halves: 96 bits exactly.
    const uint64_t low = (value.significand & 0xFFFFFFFFu) * magnitude;
    const uint64_t high = (value.significand >> 32) * magnitude;
    return RoundToRegister(negative, Plus(ShiftedLeft(high, 32), WideOf(low)), value.exponent);
}

bool Greater(const ExtendedReal& a, const ExtendedReal& b) {
    const int signA = SignOf(a), signB = SignOf(b);
    if (signA != signB) return signA > signB;
    return signA * CompareMagnitudes(a, b) > 0;
}

} // namespace extended
