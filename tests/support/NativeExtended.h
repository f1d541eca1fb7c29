#pragma once
// The x87 FPU's own 80-bit numbers, where the build's long double is that type (x86 outside
// MSVC): the reference that the integer arithmetic of game/ExtendedReal.h is checked against.
// ZANDREL_NATIVE_EXTENDED is defined where they are there.
#include "game/ExtendedReal.h"

#if (defined(__x86_64__) || defined(__i386__)) && __LDBL_MANT_DIG__ == 64
#define ZANDREL_NATIVE_EXTENDED 1

#include <cstring>

namespace testing_support {

inline ExtendedReal FromNative(long double value) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &value, sizeof value);
    uint64_t significand = 0;
    std::memcpy(&significand, bytes, 8);
    const int signAndExponent = bytes[8] | bytes[9] << 8;
    if (significand == 0) return {(signAndExponent & 0x8000) != 0, 0, 0};
    return {(signAndExponent & 0x8000) != 0, (signAndExponent & 0x7FFF) - 16383 - 63, significand};
}

// Exponents must lie within the 80-bit format's range.
inline long double ToNative(const ExtendedReal& value) {
    unsigned char bytes[sizeof(long double)] = {};
    const int biased = value.significand == 0 ? 0 : value.exponent + 63 + 16383;
    std::memcpy(bytes, &value.significand, 8);
    bytes[8] = static_cast<unsigned char>(biased & 0xFF);
    bytes[9] = static_cast<unsigned char>((biased >> 8) | (value.negative ? 0x80 : 0));
    long double native;
    std::memcpy(&native, bytes, sizeof native);
    return native;
}

// The FPU may have been set to round to 53 bits (some Windows runtimes do): then it is no
// reference.
inline bool FpuKeepsSixtyFourBits() {
    volatile long double tiny = 0x1p-60L;
    return 1.0L + tiny != 1.0L;
}

} // namespace testing_support

#endif
