// The x87-exact arithmetic's hard cases, known on every CPU: ties, bits far below the last
// place, carries into the next power of two, cancellation, signed zeros, and the ends of the
// double's range where storing a register rounds to a subnormal, to infinity or to zero. On x86
// the same cases, and millions of random ones, are compared with the FPU itself.
#include "game/ExtendedReal.h"
#include "support/NativeExtended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

namespace {

// A nonzero value is significand x 2^exponent with the significand's top bit set, and zero is
// exponent 0 with significand 0 and either sign. That top bit alone is 2^63, so 1 has the exponent
// -63, and half of 1's last place, 2^-64, is this same significand with the exponent -127.
constexpr uint64_t kTop = uint64_t{1} << 63;
constexpr ExtendedReal kOne{false, -63, kTop};
constexpr ExtendedReal kOneTenth{false, -67, 0xCCCCCCCCCCCCCCCDu};
// 53 ones and eleven zeros: the low eleven bits are those a double has no room for.
constexpr ExtendedReal kLargestDouble{false, 960, 0xFFFFFFFFFFFFF800u};

// Compares the representation and not the number, so +0 and -0 differ, and a right value with its
// significand left unnormalised would fail as well.
bool Same(const ExtendedReal& a, const ExtendedReal& b) {
    return a.negative == b.negative && a.exponent == b.exponent && a.significand == b.significand;
}

std::string Text(const ExtendedReal& value) {
    char text[64];
    // The cast makes the argument match %llX wherever uint64_t is another type, such as unsigned
    // long. The longest text, with an eleven-character exponent, is 35 characters and fits the
    // buffer.
    std::snprintf(text, sizeof text, "%c0x%016llX x 2^%d", value.negative ? '-' : '+',
                  static_cast<unsigned long long>(value.significand), value.exponent);
    return text;
}

// Two register values and their sum rounded once to 64 bits, ties to even. For example 1 + 2^-64
// lies halfway between 1 and 1 + 2^-63; the significand of 1 is even, so the sum stays 1. Starting
// from kTop | 1, which is odd, the same amount rounds up to kTop | 2.
struct SumCase {
    const char* what;
    ExtendedReal a, b, sum;
};
// The register's last place below 1 is 2^-64, above it 2^-63.
const SumCase kSums[] = {
    {"1 + half its last place: a tie, to even", kOne, {false, -127, kTop}, kOne},
    {"(1 + 2^-63) + half its last place: a tie, to even upwards",
     {false, -63, kTop | 1},
     {false, -127, kTop},
     {false, -63, kTop | 2}},
    {"64 places apart, just beyond the half",
     kOne,
     {false, -127, kTop | 1},
     {false, -63, kTop | 1}},
    {"65 places apart, the lowest bits folded",
     {false, -63, kTop | 1},
     {false, -128, kTop | 3},
     {false, -63, kTop | 1}},
    {"65 places apart, just below the half of an odd last place",
     {false, -63, kTop | 1},
     {false, -128, ~uint64_t{0}},
     {false, -63, kTop | 1}},
    {"1 - 2^-65: a tie below 1, to even", kOne, {true, -128, kTop}, kOne},
    {"1 - 3 x 2^-67: below a tie", kOne, {true, -129, uint64_t{3} << 62}, kOne},
    {"1 - 2^-64 - 2^-128: to the register's last place below 1",
     kOne,
     {true, -127, kTop | 1},
     {false, -64, ~uint64_t{0}}},
    {"all ones + half the last place: carries to a power of two",
     {false, -63, ~uint64_t{0}},
     {false, -127, kTop},
     {false, -62, kTop}},
    {"(1 + 2^-63) - 1: all but one bit cancel",
     {false, -63, kTop | 1},
     {true, -63, kTop},
     {false, -126, kTop}},
    {"opposite and equal: +0", {true, -67, kOneTenth.significand}, kOneTenth, {false, 0, 0}},
    {"-0 + -0", {true, 0, 0}, {true, 0, 0}, {true, 0, 0}},
    {"-0 + +0", {true, 0, 0}, {false, 0, 0}, {false, 0, 0}},
    {"66 places apart: the larger",
     {true, -63, kTop | 1},
     {false, -129, ~uint64_t{0}},
     {true, -63, kTop | 1}},
    {"0.1 + 0.1", kOneTenth, kOneTenth, {false, -66, kOneTenth.significand}},
    {"the double nearest 0.3 + 0.1: below the 0.4 of plain doubles",
     {false, -65, 0x9999999999999800u},
     kOneTenth,
     {false, -65, 0xCCCCCCCCCCCCCB33u}},
    {"the smallest subnormal double + 0.5",
     {false, -1137, kTop},
     {false, -64, kTop},
     {false, -64, kTop}},
    {"the largest double + 0.5", kLargestDouble, {false, -64, kTop}, kLargestDouble},
    {"-(the largest double) + its last place",
     {true, 960, kLargestDouble.significand},
     {false, 908, kTop},
     {true, 960, 0xFFFFFFFFFFFFF000u}},
};

TEST(ExtendedReal, HardSumsRoundAsTheFpuRounds) {
    for (const SumCase& c : kSums) {
        const ExtendedReal sum = extended::Add(c.a, c.b);
        EXPECT_TRUE(Same(sum, c.sum)) << c.what << ": " << Text(sum);
        // The expected sum holds for either order, so an addition that aligns the smaller operand
        // to the larger must also find the larger one when it comes second.
        const ExtendedReal swapped = extended::Add(c.b, c.a);
        EXPECT_TRUE(Same(swapped, c.sum)) << c.what << ", swapped: " << Text(swapped);
    }
}

// A register value and the double it must store as. Storing drops eleven of the 64 bits, so low
// bits of 0x400 are exactly a tie: kTop | 0x400 goes down to 1, while kTop | 0xC00 has an odd last
// kept bit and goes up. Below the exponent -1085 the result is subnormal and loses one more bit
// for each step: at -1137 one bit is left, and at -1138 none, so kTop there is a tie that goes to
// zero.
struct StoreCase {
    const char* what;
    ExtendedReal value;
    double stored;
};
// The largest double ends in an odd bit, so the tie halfway to 2^1024, significand
// 0xFFFFFFFFFFFFFC00 at exponent 960, rounds up and out of range; one less in the significand
// still stores as the largest double.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
const StoreCase kStores[] = {
    {"+0", {false, 0, 0}, 0.0},
    {"-0", {true, 0, 0}, -0.0},
    {"0.1", kOneTenth, 0x1.999999999999ap-4},
    {"1 + 2^-53: a tie, to even", {false, -63, kTop | uint64_t{1} << 10}, 1.0},
    {"1 + 3 x 2^-53: a tie, to even upwards",
     {false, -63, kTop | uint64_t{3} << 10},
     0x1.0000000000002p+0},
    {"just above a tie", {false, -63, kTop | uint64_t{1} << 10 | 1}, 0x1.0000000000001p+0},
    {"just below a tie", {false, -63, kTop | 0x3FF}, 1.0},
    {"2 - 2^-63: up to the next power of two", {false, -63, ~uint64_t{0}}, 2.0},
    {"-(2 - 2^-63)", {true, -63, ~uint64_t{0}}, -2.0},
    {"the largest double", kLargestDouble, 0x1.fffffffffffffp+1023},
    {"the largest double + just under half its last place",
     {false, 960, 0xFFFFFFFFFFFFFBFFu},
     0x1.fffffffffffffp+1023},
    {"the largest double + half its last place: infinity",
     {false, 960, 0xFFFFFFFFFFFFFC00u},
     kInfinity},
    {"-2^1024: -infinity", {true, 961, kTop}, -kInfinity},
    {"2^16000: infinity", {false, 15937, kTop}, kInfinity},
    {"the smallest normal double", {false, -1085, kTop}, 0x1p-1022},
    {"just below the smallest normal double: up to it", {false, -1086, ~uint64_t{0}}, 0x1p-1022},
    {"the largest subnormal double", {false, -1086, 0xFFFFFFFFFFFFF000u}, 0x0.fffffffffffffp-1022},
    {"halfway from the largest subnormal to the smallest normal: a tie, up",
     {false, -1086, 0xFFFFFFFFFFFFF800u},
     0x1p-1022},
    {"2^-1023, a subnormal", {false, -1086, kTop}, 0x0.8p-1022},
    {"a subnormal with a tie, to even", {false, -1093, 0x8080000000000000u}, 0x0.0101p-1022},
    {"the smallest subnormal double", {false, -1137, kTop}, 0x0.0000000000001p-1022},
    {"1.5 x the smallest subnormal: a tie, to even upwards",
     {false, -1137, 0xC000000000000000u},
     0x0.0000000000002p-1022},
    {"half the smallest subnormal: a tie, to zero", {false, -1138, kTop}, 0.0},
    {"just above half the smallest subnormal", {false, -1138, kTop | 1}, 0x0.0000000000001p-1022},
    {"-(just above half the smallest subnormal)",
     {true, -1138, kTop | 1},
     -0x0.0000000000001p-1022},
    {"a quarter of the smallest subnormal", {false, -1139, ~uint64_t{0}}, 0.0},
    {"-2^-1200: -0", {true, -1263, kTop}, -0.0},
};

TEST(ExtendedReal, HardStoresRoundToTheDoubleTheFpuStores) {
    for (const StoreCase& c : kStores) {
        const double stored = extended::ToDouble(c.value);
        // Compared as bits because 0.0 == -0.0 is true for doubles, and a lost sign of zero would
        // pass unseen.
        EXPECT_EQ(std::bit_cast<uint64_t>(stored), std::bit_cast<uint64_t>(c.stored))
            << c.what << ": " << std::hexfloat << stored << " instead of " << c.stored;
    }
}

// Loading needs no rounding, as 53 bits fit in 64, but a subnormal must be shifted up until its
// top bit is set: 3 x 2^-1074 becomes 0xC000000000000000 with the exponent -1136.
TEST(ExtendedReal, EveryDoubleLoadsExactly) {
    struct Case {
        double value;
        ExtendedReal loaded;
    };
    const Case cases[] = {
        {0.0, {false, 0, 0}},
        {-0.0, {true, 0, 0}},
        {1.0, kOne},
        {0x1.fffffffffffffp+1023, kLargestDouble},
        {-0x1p-1022, {true, -1085, kTop}},
        {0x0.fffffffffffffp-1022, {false, -1086, 0xFFFFFFFFFFFFF000u}},
        {0x0.0000000000001p-1022, {false, -1137, kTop}},
        {-0x0.0000000000003p-1022, {true, -1136, 0xC000000000000000u}},
    };
    for (const Case& c : cases) {
        const ExtendedReal loaded = extended::FromDouble(c.value);
        EXPECT_TRUE(Same(loaded, c.loaded)) << std::hexfloat << c.value << ": " << Text(loaded);
        // Storing what was loaded must give back the same bits, the sign of zero and the
        // subnormals included.
        EXPECT_EQ(std::bit_cast<uint64_t>(extended::ToDouble(loaded)),
                  std::bit_cast<uint64_t>(c.value));
    }
}

// An integer times a register value, rounded once to 64 bits. 3 x 0.1 has the 66-bit significand
// 0x26666666666666667; dropping its two lowest bits, both ones, leaves three quarters of a last
// place, so 0x9999999999999999 rounds up to end in 9A and the exponent rises by 2.
struct ProductCase {
    int32_t factor;
    ExtendedReal value, product;
};
// The sign comes from both factors even when the product is zero, so 0 x -0.1 is -0. The smallest
// int32_t is here because its magnitude, 2^31, does not fit an int32_t and cannot be had by
// negating it in that type.
const ProductCase kProducts[] = {
    {3, kOneTenth, {false, -65, 0x999999999999999Au}},
    {-4, kOneTenth, {true, -65, kOneTenth.significand}},
    {0, {true, -67, kOneTenth.significand}, {true, 0, 0}},
    {std::numeric_limits<int32_t>::min(), {true, -63, ~uint64_t{0}}, {false, -32, ~uint64_t{0}}},
    {std::numeric_limits<int32_t>::max(),
     {false, -63, ~uint64_t{0}},
     {false, -32, 0xFFFFFFFDFFFFFFFFu}},
    {7, {false, -63, kTop | 4}, {false, -61, 0xE000000000000007u}},
};

TEST(ExtendedReal, HardProductsRoundAsTheFpuRounds) {
    for (const ProductCase& c : kProducts) {
        const ExtendedReal product = extended::Multiply(c.factor, c.value);
        EXPECT_TRUE(Same(product, c.product))
            << c.factor << " x " << Text(c.value) << ": " << Text(product);
    }
}

// A double plus a register value, stored as a double again: the sum is rounded to 64 bits first
// and to 53 after. In 1 + (2^-53 + 2^-65) the first rounding drops the 2^-65, since the register's
// last place is 2^-63; what is left is a tie in the double and goes to 1. With 2^-63 instead of
// 2^-65 the bit survives and the double rounds up.
struct AddToDoubleCase {
    const char* what;
    double value;
    ExtendedReal amount;
    double stored;
};
// Either side of where the quick way ends (62 places apart, +0, subnormals, negative values,
// the largest doubles) and sums that the register's rounding changes.
const AddToDoubleCase kAddsToDouble[] = {
    {"+0 + 0.1", 0.0, {false, -67, kOneTenth.significand}, 0x1.999999999999ap-4},
    {"-0 + 0.1", -0.0, {false, -67, kOneTenth.significand}, 0x1.999999999999ap-4},
    {"+0 + -0", 0.0, {true, 0, 0x0000000000000000u}, 0.0},
    {"-0 + -0", -0.0, {true, 0, 0x0000000000000000u}, -0.0},
    {"1 + (2^-53 + 2^-64): a tie in the register, then in the double",
     1.0,
     {false, -116, 0x8010000000000000u},
     0x1p+0},
    {"1 + (2^-53 + 2^-63): above the tie",
     1.0,
     {false, -116, 0x8020000000000000u},
     0x1.0000000000001p+0},
    {"1 + (2^-53 + 2^-65): rounded once it would be 1 + 2^-52",
     1.0,
     {false, -116, 0x8008000000000000u},
     0x1p+0},
    {"(2 - 2^-52) + 2^-53: up to 2 in both", 0x1.fffffffffffffp+0, {false, -116, kTop}, 2.0},
    {"(2 - 2^-52) + 2^-54: stays", 0x1.fffffffffffffp+0, {false, -117, kTop}, 0x1.fffffffffffffp+0},
    {"0.3 + 0.1: just below 0.4",
     0x1.3333333333333p-2,
     {false, -67, kOneTenth.significand},
     0x1.9999999999999p-2},
    {"the smallest normal double + 2^-1084, 62 places below",
     0x1p-1022,
     {false, -1147, kTop},
     0x1p-1022},
    {"1 + (1 - 2^-64): carries to 2 in the register", 1.0, {false, -64, 0xFFFFFFFFFFFFFFFFu}, 2.0},
    {"62 places apart, the amount above", 0x1p-100, {false, -101, 0x8000000000000001u}, 0x1p-38},
    {"63 places apart, the amount above", 0x1p-100, {false, -100, 0x8000000000000001u}, 0x1p-37},
    {"62 places apart, the amount below", 1.0, {false, -125, 0xFFFFFFFFFFFFFFFFu}, 0x1p+0},
    {"63 places apart, the amount below", 1.0, {false, -126, 0xFFFFFFFFFFFFFFFFu}, 0x1p+0},
    {"a subnormal + 0.1",
     0x0.0000000000001p-1022,
     {false, -67, kOneTenth.significand},
     0x1.999999999999ap-4},
    {"-0.3 + 0.1",
     -0x1.3333333333333p-2,
     {false, -67, kOneTenth.significand},
     -0x1.9999999999999p-3},
    {"0.3 - 0.1", 0x1.3333333333333p-2, {true, -67, kOneTenth.significand}, 0x1.9999999999999p-3},
    {"0.1 - 0.1 in the register: the double's 0.1 is above it",
     0x1.999999999999ap-4,
     {true, -67, kOneTenth.significand},
     0x1.998p-58},
    {"2^977 + 2^963: the largest values taken quickly",
     0x1p+977,
     {false, 900, kTop},
     0x1.0004p+977},
    {"2^978 + 2^963", 0x1p+978, {false, 900, kTop}, 0x1.0002p+978},
    {"2^977 + 2^964", 0x1p+977, {false, 901, kTop}, 0x1.0008p+977},
    {"the largest double + 2^970: infinity",
     0x1.fffffffffffffp+1023,
     {false, 907, kTop},
     kInfinity},
};

TEST(ExtendedReal, AddingToADoubleRoundsTwiceAsTheFpuDoes) {
    for (const AddToDoubleCase& c : kAddsToDouble) {
        const double stored = extended::AddToDouble(c.value, c.amount);
        EXPECT_EQ(std::bit_cast<uint64_t>(stored), std::bit_cast<uint64_t>(c.stored))
            << c.what << ": " << std::hexfloat << stored << " instead of " << c.stored;
    }
}

// The quick way against the three steps it stands for, on any CPU: doubles of every kind and
// amounts of either sign up to 70 places above or below them.
TEST(ExtendedReal, AddingToADoubleIsLoadAddAndStore) {
    // The fixed seed draws the same numbers on each run with the same library, so a reported
    // difference can be met again.
    std::mt19937_64 random(20270104);
    int differences = 0;
    for (int i = 0; i < 2'000'000; ++i) {
        double value = 0;
        // The kinds take turns by index. Those of the second have at most five significant bits,
        // so the rounding there depends almost wholly on the amount.
        switch (i % 4) {
        case 0: value = std::uniform_real_distribution<double>(0, 2)(random); break;
        case 1:
            value = std::ldexp(1.0 + static_cast<double>(random() % 16) / 16,
                               static_cast<int>(random() % 2200) - 1100);
            break;
        case 2: value = -std::uniform_real_distribution<double>(0, 2)(random); break;
        default:
            // Bit patterns with all exponent bits set are infinities or NaNs, about one in 2048,
            // and are drawn again.
            do value = std::bit_cast<double>(random());
            while (!std::isfinite(value));
        }
        const ExtendedReal loaded = extended::FromDouble(value);
        // Zero has the exponent 0 in this form, which says nothing about its size, so amounts
        // added to a zero are spread around the exponent of 0.1 instead.
        const int32_t around = loaded.significand != 0 ? loaded.exponent : -67;
        // One amount in four is negative. The remainder of 141 gives 0 to 140, so the exponent
        // lies from 70 below to 70 above, and the top bit keeps the significand normalised. Braces
        // evaluate the three draws from left to right, which keeps the sequence fixed.
        const ExtendedReal amount{
            random() % 4 == 0, around - 70 + static_cast<int32_t>(random() % 141), random() | kTop};
        const double quick = extended::AddToDouble(value, amount);
        const double steps = extended::ToDouble(extended::Add(loaded, amount));
        // The counter moves only when the bits differ, and goes on counting after the tenth
        // message, so the check at the end gives the full number without a flood of output.
        if (std::bit_cast<uint64_t>(quick) != std::bit_cast<uint64_t>(steps) && ++differences <= 10)
            ADD_FAILURE() << std::hexfloat << value << " + " << Text(amount) << ": " << quick
                          << " instead of " << steps;
    }
    EXPECT_EQ(differences, 0);
}

#ifdef ZANDREL_NATIVE_EXTENDED

using testing_support::FromNative;
using testing_support::ToNative;

// Does each operation twice, in the portable arithmetic and in the FPU's own, and counts
// disagreements. The test framework builds a new fixture for each test, so the count starts at
// zero every time.
class ExtendedRealAgainstX87 : public ::testing::Test {
  protected:
    void SetUp() override {
        // The x87 control word can limit results to fewer bits, and the FPU would then be no
        // measure for 64-bit rounding. Skipping during set-up keeps the test's body from running.
        if (!testing_support::FpuKeepsSixtyFourBits())
            GTEST_SKIP() << "the FPU does not compute with 64-bit significands here";
    }

    void CheckSum(const ExtendedReal& a, const ExtendedReal& b) {
        const ExtendedReal ours = extended::Add(a, b);
        const ExtendedReal native = FromNative(ToNative(a) + ToNative(b));
        if (!Same(ours, native) && ++differences <= 10)
            ADD_FAILURE() << Text(a) << " + " << Text(b) << ": " << Text(ours) << " instead of "
                          << Text(native);
    }
    void CheckStore(const ExtendedReal& value) {
        const double ours = extended::ToDouble(value);
        // This conversion is the rounding under test: the FPU narrows the register value to a
        // double by itself.
        const double native = static_cast<double>(ToNative(value));
        if (std::bit_cast<uint64_t>(ours) != std::bit_cast<uint64_t>(native) && ++differences <= 10)
            ADD_FAILURE() << Text(value) << ": " << std::hexfloat << ours << " instead of "
                          << native;
    }
    void CheckProduct(int32_t factor, const ExtendedReal& value) {
        const ExtendedReal ours = extended::Multiply(factor, value);
        // Any int32_t fits a 64-bit significand exactly, so the multiplication is the only step
        // that rounds.
        const ExtendedReal native = FromNative(static_cast<long double>(factor) * ToNative(value));
        if (!Same(ours, native) && ++differences <= 10)
            ADD_FAILURE() << factor << " x " << Text(value) << ": " << Text(ours) << " instead of "
                          << Text(native);
    }

    int differences = 0;
};

// Holds the expected values of the tables themselves against the FPU, besides the portable
// results. A wrong entry therefore shows up here as a table error and not only as a disagreement
// of the two arithmetics.
TEST_F(ExtendedRealAgainstX87, TheHardCasesAreTheFpusOwn) {
    for (const SumCase& c : kSums) {
        EXPECT_TRUE(Same(FromNative(ToNative(c.a) + ToNative(c.b)), c.sum)) << c.what;
        CheckSum(c.a, c.b);
    }
    for (const StoreCase& c : kStores) {
        EXPECT_EQ(std::bit_cast<uint64_t>(static_cast<double>(ToNative(c.value))),
                  std::bit_cast<uint64_t>(c.stored))
            << c.what;
        CheckStore(c.value);
    }
    for (const ProductCase& c : kProducts) {
        EXPECT_TRUE(
            Same(FromNative(static_cast<long double>(c.factor) * ToNative(c.value)), c.product))
            << c.factor;
        CheckProduct(c.factor, c.value);
    }
    // The double widens exactly, the addition rounds to 64 bits and the cast to 53, the same two
    // roundings the table expects. The portable function is held to these same stored values by
    // its own test.
    for (const AddToDoubleCase& c : kAddsToDouble)
        EXPECT_EQ(std::bit_cast<uint64_t>(static_cast<double>(c.value + ToNative(c.amount))),
                  std::bit_cast<uint64_t>(c.stored))
            << c.what;
    EXPECT_EQ(differences, 0);
}

// Random sums of any two register values up to 70 places apart, of either sign, with the
// significands often alike so that they cancel; stores of values across both ends of the
// double's range; products with any 32-bit factor.
TEST_F(ExtendedRealAgainstX87, MillionsOfRandomSumsStoresAndProducts) {
    std::mt19937_64 random(20270104);
    // Both bounds are included: 950 and 965 give a span of 16 exponents. The top bit is always
    // set, so zero is never drawn; the tables cover it.
    const auto anyValue = [&](int32_t lowest, int32_t highest) {
        const auto span = static_cast<uint64_t>(highest - lowest + 1);
        return ExtendedReal{random() % 2 == 0, lowest + static_cast<int32_t>(random() % span),
                            random() | kTop};
    };
    for (int i = 0; i < 3'000'000; ++i) {
        const ExtendedReal a = anyValue(-200, 200);
        // From 66 places down, b is less than a quarter of a's last place and the sum is a itself,
        // so the range covers both sides of where b stops mattering.
        ExtendedReal b = anyValue(a.exponent - 70, a.exponent + 2);
        if (i % 4 == 0) { // the same leading bits: most of them cancel or carry
            b.exponent = a.exponent - static_cast<int32_t>(random() % 2);
            // The shift decides how many leading bits stay alike: a shift by 60 alters at most the
            // lowest four, so with equal exponents and opposite signs only those can remain. The
            // top bit is set again because a shift by 0 may have cleared it.
            b.significand = (a.significand ^ (random() >> (random() % 64))) | kTop;
        }
        CheckSum(a, b);
    }
    for (int i = 0; i < 2'000'000; ++i) {
        // Exponents up to -1086 meet the subnormal roundings, and those below -1138 store as zero.
        // At the other end, 961 and above is always infinity, while at 960 the significand
        // decides. The wide range covers the ordinary doubles between.
        switch (i % 3) {
        case 0: CheckStore(anyValue(-1150, -1070)); break; // the subnormals and just above
        case 1: CheckStore(anyValue(950, 965)); break;     // the largest doubles and beyond
        default: CheckStore(anyValue(-1200, 1100)); break;
        }
    }
    // The cast keeps the low 32 bits of the draw, so negative factors come as often as positive
    // ones.
    for (int i = 0; i < 1'000'000; ++i)
        CheckProduct(static_cast<int32_t>(random()), anyValue(-200, 200));
    EXPECT_EQ(differences, 0);
}

#endif

} // namespace
