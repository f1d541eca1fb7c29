// Aiming without a mouse: the stick's (and arrow keys') response — dead zone, curve, speed by
// time rather than by frame — and the hand-over between mouse and stick, which must never make
// the crosshair jump.
#include "engine/PadInput.h"
#include "engine/PointerSteering.h"
#include "engine/StickResponse.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

double Speed(Deflection d) {
    const PixelVelocity v = SteeringVelocity(d);
    return std::hypot(v.x, v.y);
}

// Steers from `start` for `seconds` at `rate` readings a second.
TPoint SteerFor(TPoint start, Deflection d, double seconds, int rate) {
    PointerSteering steering;
    steering.mouseAt(start);
    const int readings = static_cast<int>(std::lround(seconds * rate));
    // Whole milliseconds between readings, as the tick gives them, carrying the remainder.
    double due = 0;
    uint32_t given = 0;
    for (int i = 0; i < readings; ++i) {
        due += 1000.0 / rate;
        const uint32_t ms = static_cast<uint32_t>(std::lround(due)) - given;
        given += ms;
        steering.steer(d, ms);
    }
    return steering.pointer();
}

} // namespace

TEST(StickResponse, DeadZoneThenAGentleCurveUpToFullSpeed) {
    struct Case {
        Deflection deflection;
        double lowest, highest; // pixels per second
    } cases[] = {
        {{0, 0}, 0, 0},
        {{0.1, 0.1}, 0, 0},   // resting drift, inside the round dead zone
        {{0, -0.15}, 0, 0},   // its edge
        {{0.2, 0}, 1, 12},    // just outside: a few pixels a second, for fine aiming
        {{0.5, 0}, 80, 200},  // half way: still well under a third of full speed
        {{1, 0}, 1280, 1280}, // full: the screen's width in half a second
        {{0, -1}, 1280, 1280},
        {{0.9, 0.9}, 1280, 1280}, // past the circle: no faster along the diagonal
    };
    for (const Case& c : cases) {
        const double speed = Speed(c.deflection);
        EXPECT_GE(speed, c.lowest) << c.deflection.x << ", " << c.deflection.y;
        EXPECT_LE(speed, c.highest) << c.deflection.x << ", " << c.deflection.y;
    }
    // Direction kept, and the curve never falls as the stick goes further.
    const PixelVelocity upLeft = SteeringVelocity({-0.6, -0.6});
    EXPECT_LT(upLeft.x, 0);
    EXPECT_DOUBLE_EQ(upLeft.x, upLeft.y);
    double last = 0;
    for (int i = 0; i <= 100; ++i) {
        const double speed = Speed({i / 100.0, 0});
        EXPECT_GE(speed, last) << i;
        last = speed;
    }
}

TEST(StickResponse, FullDeflectionCrossesTheScreenInHalfASecond) {
    EXPECT_EQ(SteerFor({0, 240}, {1, 0}, 0.5, 60).X, 639);
    EXPECT_LT(SteerFor({0, 240}, {1, 0}, 0.45, 60).X, 639);
}

TEST(StickResponse, TheDistanceDependsOnTheTimeHeldNotOnTheFrameRate) {
    for (const Deflection d : {Deflection{0.3, 0}, Deflection{0.7, -0.2}, Deflection{0, 0.55}}) {
        const TPoint at60 = SteerFor({320, 240}, d, 0.5, 60);
        for (int rate : {30, 50, 72, 120, 144, 240}) {
            const TPoint other = SteerFor({320, 240}, d, 0.5, rate);
            EXPECT_NEAR(other.X, at60.X, 1) << rate << " Hz";
            EXPECT_NEAR(other.Y, at60.Y, 1) << rate << " Hz";
        }
    }
    // A stall counts as a short step: the crosshair never leaps.
    PointerSteering steering;
    steering.mouseAt({320, 240});
    steering.steer({1, 0}, 2000);
    EXPECT_LE(steering.pointer().X, 320 + 1280 * StickResponse::kLongestStepMs / 1000 + 1);
}

TEST(StickResponse, SlowSteeringAddsUpToWholePixels) {
    // Far below a pixel a frame, yet it moves: the place is kept in fractions.
    const TPoint moved = SteerFor({320, 240}, {0.17, 0}, 2.0, 60);
    EXPECT_GT(moved.X, 320);
    EXPECT_LT(moved.X, 330);
}

TEST(StickResponse, SteeringStopsAtTheEdgesInsideTheScrollBands) {
    // The game scrolls while the pointer is in columns 0 ... 19 or 621 ... 639, exactly as a
    // mouse pushed against the edge puts it there.
    EXPECT_EQ(SteerFor({320, 240}, {1, 0}, 3, 60), (TPoint{639, 240}));
    EXPECT_EQ(SteerFor({320, 240}, {-1, 0}, 3, 60), (TPoint{0, 240}));
    EXPECT_EQ(SteerFor({320, 240}, {0, 1}, 3, 60), (TPoint{320, 479}));
    EXPECT_EQ(SteerFor({320, 240}, {-0.8, -0.8}, 3, 60), (TPoint{0, 0}));
}

// The player's aim speed: five steps around the response above, which is the middle one; half
// as fast at the slowest, twice at the fastest. Only steering changes, never the mouse.
TEST(StickResponse, TheAimSpeedStepsScaleTheSteeringAroundTodaysResponse) {
    const std::pair<int, int> cases[] = {
        // step, pixels moved in 100 ms at full deflection (1280 pixels a second today)
        {1, 64}, {2, 90}, {3, 128}, {4, 181}, {5, 256}, {0, 64}, {6, 256},
    };
    for (const auto& [step, pixels] : cases) {
        PointerSteering steering;
        steering.setAimSpeed(step);
        steering.mouseAt({100, 100});
        steering.steer({1, 0}, 100);
        EXPECT_EQ(steering.pointer().X - 100, pixels) << "step " << step;
        steering.mouseAt({110, 110}); // the mouse moves the pointer by its own movement
        EXPECT_EQ(steering.pointer(), (TPoint{100 + pixels + 10, 110})) << "step " << step;
    }
}

TEST(StickResponse, HeldArrowKeysAccelerate) {
    ArrowKeyStick keys;
    EXPECT_EQ(keys.read(false, false, false, false, 1000), (Deflection{0, 0}));
    EXPECT_DOUBLE_EQ(keys.read(false, true, false, false, 1000).x, 0.3);
    EXPECT_DOUBLE_EQ(keys.read(false, true, false, false, 1200).x, 0.65);
    EXPECT_DOUBLE_EQ(keys.read(false, true, true, false, 1400).x, 1.0);
    EXPECT_DOUBLE_EQ(keys.read(false, true, true, false, 1400).y, -0.3) << "up just began";
    EXPECT_DOUBLE_EQ(keys.read(false, true, false, false, 5000).x, 1.0);
    EXPECT_EQ(keys.read(true, true, false, false, 5100).x, 0) << "both ways cancel";
    EXPECT_DOUBLE_EQ(keys.read(true, false, false, false, 5200).x, -0.3) << "a new press";
    // A tap of a tenth of a second moves the crosshair a few pixels.
    PointerSteering tap;
    tap.mouseAt({320, 240});
    ArrowKeyStick arrows;
    for (uint32_t t = 0; t <= 100; t += 16)
        tap.steer(arrows.read(false, true, false, false, t), 16);
    EXPECT_GE(tap.pointer().X, 321);
    EXPECT_LE(tap.pointer().X, 328);
}

TEST(PointerSteering, TheLastDeviceUsedMovesThePointerFromWhereItIs) {
    PointerSteering steering;
    steering.mouseAt({100, 100});
    EXPECT_EQ(steering.pointer(), (TPoint{100, 100}));
    EXPECT_FALSE(steering.mouseBehind());

    // The stick takes it on from the mouse's place.
    steering.steer({1, 0}, 100);
    const TPoint steered = steering.pointer();
    EXPECT_EQ(steered, (TPoint{228, 100}));
    EXPECT_TRUE(steering.mouseBehind());

    // A still mouse leaves it there; a moving one moves it by its own movement.
    steering.mouseAt({100, 100});
    EXPECT_EQ(steering.pointer(), steered);
    steering.mouseAt({110, 95});
    EXPECT_EQ(steering.pointer(), (TPoint{238, 95}));

    // Once the mouse is put under the pointer, the pointer is the mouse's place again.
    steering.mouseMovedTo({238, 95});
    EXPECT_FALSE(steering.mouseBehind());
    steering.mouseAt({400, 300});
    EXPECT_EQ(steering.pointer(), (TPoint{400, 300}));

    // Where the mouse cannot be put back, its movement still never pushes the pointer off.
    steering.steer({-1, 0}, 100);
    steering.mouseAt({639, 300});
    EXPECT_EQ(steering.pointer(), (TPoint{511, 300}));
    steering.mouseAt({0, 300});
    EXPECT_EQ(steering.pointer(), (TPoint{0, 300}));
}

// A pad's buttons hold their own keys alone: what they do on the screens is the player's
// controls' (a title picture goes on with A because A is bound to go on, engine/Controls.h).
TEST(PadInput, ButtonsHoldTheirOwnKeysAndTheStickItsDirections) {
    PadState pads;
    pads.setButton(vk::PadA, true);
    pads.leftStick = {0.6, -0.2};
    struct Case {
        int key;
        bool held;
    } cases[] = {
        {32, false},
        {vk::PadA, true},
        {27, false},
        {vk::PadB, false},
        {13, false},
        {vk::PadStickRight, true},
        {vk::PadStickLeft, false},
        {vk::PadStickUp, false},
        {vk::PadRight, false},
    };
    for (const Case& c : cases) EXPECT_EQ(PadHoldsKey(pads, c.key), c.held) << c.key;
    pads.setButton(vk::PadA, false);
    for (const int button : {vk::PadBack, vk::PadB}) {
        pads.setButton(button, true);
        EXPECT_FALSE(PadHoldsKey(pads, 27)) << button;
        EXPECT_TRUE(PadHoldsKey(pads, button));
        pads.setButton(button, false);
    }
}
