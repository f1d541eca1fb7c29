// The extended-precision step arithmetic: known results on every CPU, and on x86 a comparison
// with the FPU's own 80-bit type over everything the game can produce and millions of random
// values.
#include "game/StepTiming.h"
#include "support/NativeExtended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// What an x86 FPU gives for Progress after each of the first twelve frames, from 0 (the sums
// that plain double arithmetic gets wrong are the reason for the whole exercise).
TEST(StepTiming, ProgressGrowsAsTheFpuAddsOnEveryCpu) {
    struct Chain {
        const char* what;
        ExtendedReal amount;
        std::vector<double> sums;
    };
    const Chain chains[] = {
        {"0.1",
         kProgressPerFrame,
         {0x1.999999999999ap-4, 0x1.999999999999ap-3, 0x1.3333333333333p-2, 0x1.9999999999999p-2,
          0x1.fffffffffffffp-2, 0x1.3333333333333p-1, 0x1.6666666666666p-1, 0x1.9999999999999p-1,
          0x1.cccccccccccccp-1, 0x1.fffffffffffffp-1, 0x1.1999999999999p+0, 0x1.3333333333333p+0}},
        {"0.05",
         kSinkingSubmarineProgressPerFrame,
         {0x1.999999999999ap-5, 0x1.999999999999ap-4, 0x1.3333333333333p-3, 0x1.9999999999999p-3,
          0x1.fffffffffffffp-3, 0x1.3333333333333p-2, 0x1.6666666666666p-2, 0x1.9999999999999p-2,
          0x1.cccccccccccccp-2, 0x1.fffffffffffffp-2, 0x1.1999999999999p-1, 0x1.3333333333333p-1}},
        {"0.5", kDigitProgressPerFrame, {0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6}},
    };
    for (const Chain& chain : chains) {
        double progress = 0;
        for (size_t frame = 0; frame < chain.sums.size(); ++frame) {
            progress = AdvanceProgress(progress, chain.amount);
            EXPECT_EQ(progress, chain.sums[frame])
                << chain.what << " after " << frame + 1 << " frames";
        }
    }
    // Plain doubles would have stepped a frame early for Interval 0.4 and 0.5.
    EXPECT_LT(0x1.9999999999999p-2, 0.4);
    EXPECT_LT(0x1.fffffffffffffp-2, 0.5);
}

// The sinking thresholds (4 - Layer) x 0.1 sit just above or below the doubles that Progress
// takes, and which side decides the period.
TEST(StepTiming, SinkingStepsAgainstExtendedThresholds) {
    struct Case {
        int32_t layer;
        double progress;
        bool due;
    };
    const Case cases[] = {
        {0, 0x1.9999999999999p-2, false}, // 0.4 in extended precision is above the double 0.4
        {0, 0x1.999999999999ap-2, true},
        {1, 0x1.3333333333333p-2, false}, // the double nearest 0.3 is below 3 x 0.1
        {1, 0x1.3333333333334p-2, true},
        {2, 0x1.999999999999ap-3, true}, // the double 0.2 is above 2 x 0.1
        {2, 0x1.9999999999999p-3, false},
        {3, 0x1.999999999999ap-4, true}, // so is the double 0.1 above 0.1 in extended precision
        {3, 0x1.9999999999999p-4, false},
        {4, 0.0, true},
        {4, -0.0, true},
        {5, 0.0, true},
        {5, -0.1, false}, // -0.1 in extended precision is above the double -0.1
        {3, std::numeric_limits<double>::quiet_NaN(), true},
        {3, -std::numeric_limits<double>::infinity(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SinkingStepDue(c.layer, c.progress), c.due)
            << "layer " << c.layer << ", " << c.progress;
}

TEST(StepTiming, RoundingTiesAndTheEdgesOfTheRange) {
    // 1 + 2^-53 + 2^-65 loses its last bit in the register and then ties in the double: it ends
    // at 1, where rounding once would have given the next double up.
    const ExtendedReal justAboveHalfAPlace{false, -116, uint64_t{1} << 63 | uint64_t{1} << 51};
    EXPECT_EQ(extended::ToDouble(extended::Add(extended::FromDouble(1.0), justAboveHalfAPlace)),
              1.0);
    // Ties go to the even neighbour.
    EXPECT_EQ(extended::ToDouble({false, -63, (uint64_t{1} << 63) | (uint64_t{1} << 10)}), 1.0);
    EXPECT_EQ(extended::ToDouble({false, -63, (uint64_t{1} << 63) | (uint64_t{3} << 10)}),
              1.0 + 0x1p-51);
    // Far apart, the smaller addend vanishes; equal and opposite, the sum is +0.
    EXPECT_EQ(AdvanceProgress(0x1p60, kProgressPerFrame), 0x1p60);
    EXPECT_FALSE(std::signbit(
        extended::ToDouble(extended::Add(kProgressPerFrame, {true, -67, 0xCCCCCCCCCCCCCCCDu}))));
    // Subnormals and the largest double survive the round trip.
    for (const double value :
         {std::numeric_limits<double>::denorm_min(), 0x1.8p-1060, DBL_MAX, -DBL_MIN})
        EXPECT_EQ(extended::ToDouble(extended::FromDouble(value)), value) << value;
    EXPECT_EQ(AdvanceProgress(DBL_MAX, kDigitProgressPerFrame), DBL_MAX);
    EXPECT_EQ(AdvanceProgress(HUGE_VAL, kProgressPerFrame), HUGE_VAL);
    EXPECT_TRUE(std::isnan(AdvanceProgress(std::nan(""), kProgressPerFrame)));
}

#ifdef ZANDREL_NATIVE_EXTENDED

// The FPU's own 80-bit numbers, the reference for everything above.

using testing_support::FromNative;

double NativeAdvance(double progress, long double amount) {
    return static_cast<double>(static_cast<long double>(progress) + amount);
}

bool NativeSinkingStepDue(int32_t layer, double progress) {
    return !(static_cast<long double>(4 - layer) * 0.1L > static_cast<long double>(progress));
}

struct Amount {
    ExtendedReal ours;
    long double native;
};
const Amount kAmounts[] = {{kProgressPerFrame, 0.1L},
                           {kSinkingSubmarineProgressPerFrame, 0.05L},
                           {kDigitProgressPerFrame, 0.5L}};

bool SameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

class StepTimingAgainstX87 : public ::testing::Test {
  protected:
    void SetUp() override {
        // The FPU may have been set to round to 53 bits (some Windows runtimes do): then it is
        // no reference.
        volatile long double tiny = 0x1p-60L;
        if (1.0L + tiny == 1.0L)
            GTEST_SKIP() << "the FPU does not compute with 64-bit significands here";
    }

    // Compares one sum and the sinking test for every layer; counts what differs.
    void Check(double progress, const Amount& amount) {
        const double ours = AdvanceProgress(progress, amount.ours);
        const double native = NativeAdvance(progress, amount.native);
        if (!SameBits(ours, native) && ++differences <= 10)
            ADD_FAILURE() << std::hexfloat << progress << " + " << amount.native << ": " << ours
                          << " instead of " << native;
    }
    void CheckSinking(double progress, int32_t layer) {
        if (SinkingStepDue(layer, progress) != NativeSinkingStepDue(layer, progress) &&
            ++differences <= 10)
            ADD_FAILURE() << std::hexfloat << "layer " << layer << ", progress " << progress;
    }

    int differences = 0;
};

TEST_F(StepTimingAgainstX87, TheConstantsAreTheFpusOwn) {
    for (const Amount& amount : kAmounts) {
        const ExtendedReal native = FromNative(amount.native);
        EXPECT_EQ(native.significand, amount.ours.significand);
        EXPECT_EQ(native.exponent, amount.ours.exponent);
    }
}

// Every value Progress takes in the game: a run of additions from 0, and for a figure that
// changed kind (a hit zandrel, the hit submarine) a run of any amount from any value it held.
TEST_F(StepTimingAgainstX87, EveryProgressTheGameProduces) {
    std::vector<double> starts = {0.0};
    for (const Amount& amount : kAmounts) {
        double progress = 0;
        for (int frame = 0; frame < 100; ++frame)
            starts.push_back(progress = NativeAdvance(progress, amount.native));
    }
    for (const double start : starts)
        for (const Amount& amount : kAmounts) {
            double progress = start;
            for (int frame = 0; frame < 2000; ++frame) {
                Check(progress, amount);
                for (int32_t layer = 0; layer <= 5; ++layer) CheckSinking(progress, layer);
                progress = NativeAdvance(progress, amount.native);
            }
        }
    EXPECT_EQ(differences, 0);
}

// Ten million random sums: values near the game's, near the boundaries a step depends on, and
// doubles of any size and sign.
TEST_F(StepTimingAgainstX87, TenMillionRandomSums) {
    std::mt19937_64 random(20261215);
    const auto anyFinite = [&] {
        double value;
        do value = std::bit_cast<double>(random());
        while (!std::isfinite(value));
        return value;
    };
    for (int i = 0; i < 10'000'000; ++i) {
        double progress = 0;
        switch (i % 4) {
        case 0: progress = std::uniform_real_distribution<double>(0, 1.5)(random); break;
        case 1: { // a multiple of 0.05 and a few last places either side
            progress = static_cast<double>(random() % 40) * 0.05;
            for (auto nudge = static_cast<int>(random() % 9) - 4; nudge != 0;
                 nudge += nudge < 0 ? 1 : -1)
                progress = std::nextafter(progress, nudge < 0 ? -1.0 : 2.0);
            break;
        }
        case 2: // within 80 binary places of the amounts, so that the sum keeps bits of both
            progress = std::ldexp(std::uniform_real_distribution<double>(1, 2)(random),
                                  static_cast<int>(random() % 160) - 84);
            if (random() % 2) progress = -progress;
            break;
        default: progress = anyFinite(); break;
        }
        Check(progress, kAmounts[random() % 3]);
        CheckSinking(progress, static_cast<int32_t>(random() % 6));
    }
    EXPECT_EQ(differences, 0);
}

#endif

} // namespace
