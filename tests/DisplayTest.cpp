// The display: palette fades, pacing on the virtual clock, pointer mapping and surfaces.
#include "engine/Exception.h"
#include "engine/GKScreen.h"
#include "engine/HeadlessBackend.h"
#include "platform/AnimationFrameSlots.h"
#include "platform/FramePacer.h"
#include "platform/PointerMapping.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TPalette OneColour(uint8_t red) {
    TPalette palette{};
    palette[1] = {red, 0, 0, 0};
    return palette;
}

std::vector<int> RedValuesOfEntry1(const std::deque<TPalette>& palettes, size_t last) {
    std::vector<int> values;
    for (size_t i = palettes.size() - last; i < palettes.size(); ++i)
        values.push_back(palettes[i][1].peRed);
    return values;
}

} // namespace

TEST(Fades, FadeInRaisesEachColourAsColourTimesStepDivSteps) {
    engine::HeadlessBackend backend;
    TGKScreen screen(backend);
    screen.SetPalette(TPalette{});
    for (int red : {255, 49}) {
        screen.CurrentPalette = OneColour(static_cast<uint8_t>(red));
        const auto before = backend.presentCount();
        screen.FadeIn(50);
        EXPECT_EQ(backend.presentCount() - before, 51u)
            << "one palette write per step, 0 and 50 included";
        const std::vector<int> values = RedValuesOfEntry1(backend.presentedPalettes(), 51);
        for (int k = 0; k <= 50; ++k) EXPECT_EQ(values[k], red * k / 50) << red << " at step " << k;
        EXPECT_EQ(values.front(), 0);
        EXPECT_EQ(values.back(), red);
    }
    // The listed figures for 255 and 49.
    screen.CurrentPalette = OneColour(255);
    screen.FadeIn(50);
    const auto v255 = RedValuesOfEntry1(backend.presentedPalettes(), 51);
    EXPECT_EQ((std::vector<int>(v255.begin(), v255.begin() + 12)),
              (std::vector<int>{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 51, 56}));
    EXPECT_EQ(v255[49], 249);
    screen.CurrentPalette = OneColour(49);
    screen.FadeIn(50);
    const auto v49 = RedValuesOfEntry1(backend.presentedPalettes(), 51);
    EXPECT_EQ((std::vector<int>(v49.begin(), v49.begin() + 5)), (std::vector<int>{0, 0, 1, 2, 3}));
}

TEST(Fades, FadeOutRunsBackToBlackAndKeepsCurrentPalette) {
    engine::HeadlessBackend backend;
    TGKScreen screen(backend);
    const TPalette picture = OneColour(255);
    screen.SetPalette(picture);
    screen.FadeIn(50);
    screen.FadeOut(50);
    const std::vector<int> down = RedValuesOfEntry1(backend.presentedPalettes(), 51);
    for (int n = 0; n <= 50; ++n) EXPECT_EQ(down[n], 255 * (50 - n) / 50);
    EXPECT_EQ(backend.lastFrame().palette[1].peRed, 0);
    EXPECT_EQ(screen.CurrentPalette, picture);
    screen.FadeIn(50); // the colours faded from come back
    EXPECT_EQ(backend.lastFrame().palette[1].peRed, 255);
}

TEST(Fades, NeedAPaletteFirst) {
    engine::HeadlessBackend backend;
    TGKScreen screen(backend);
    EXPECT_THROW(screen.FadeIn(50), EGKScreen);
    EXPECT_THROW(screen.FadeOut(50), EGKScreen);
}

TEST(Pacing, EveryPresentTakesOneSixtiethOfVirtualTime) {
    engine::HeadlessBackend backend;
    TGKScreen screen(backend);
    for (int i = 0; i < 60; ++i) screen.Flip();
    EXPECT_NEAR(backend.virtualMs(), 1000.0, 1e-6);
    EXPECT_EQ(backend.tickMs(), 1000u);
}

TEST(Pacing, PacerSleepsTheRestOfTheSlotButNeverWhenPresentsArePacedAlready) {
    double now = 0;
    std::vector<double> sleeps;
    platform::FramePacer pacer([&] { return now; },
                               [&](double s) {
                                   sleeps.push_back(s);
                                   now += s;
                               });
    pacer.afterPresent();
    // An unpaced display (Xvfb): presents return at once, the pacer fills each slot.
    for (int i = 0; i < 3; ++i) {
        now += 0.002;
        pacer.afterPresent();
    }
    ASSERT_EQ(sleeps.size(), 3u);
    for (double s : sleeps) EXPECT_NEAR(s, 1.0 / 60 - 0.002, 1e-9);
    // Vsync on a 59.94 Hz display: presents already come a little over a slot apart.
    sleeps.clear();
    for (int i = 0; i < 100; ++i) {
        now += 1.0 / 59.94;
        pacer.afterPresent();
    }
    EXPECT_TRUE(sleeps.empty());
    // A driver that claims vsync but returns every 16 ms (62.5 Hz) is held to 60.
    for (int i = 0; i < 10; ++i) {
        now += 0.016;
        pacer.afterPresent();
    }
    EXPECT_EQ(sleeps.size(), 10u);
    // A long frame is not caught up with a burst of short ones.
    sleeps.clear();
    now += 0.1;
    pacer.afterPresent();
    now += 0.001;
    pacer.afterPresent();
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_NEAR(sleeps[0], 1.0 / 60 - 0.001, 1e-9);
}

// A browser's animation frames come at the display's rate; the game takes 60 of them a second,
// evenly, whatever that rate is.
TEST(Pacing, AnimationFramesGiveSixtyFramesASecondOnEveryDisplay) {
    for (double hertz : {60.0, 59.94, 60.1, 75.0, 120.0, 144.0, 165.0, 240.0}) {
        platform::AnimationFrameSlots slots;
        const double period = 1000.0 / hertz;
        std::vector<double> starts;
        for (int k = 0; k * period < 10000.0; ++k)
            if (slots.due(k * period)) starts.push_back(k * period);
        EXPECT_NEAR(static_cast<double>(starts.size()), 600.0, 1.0) << hertz << " Hz";
        // Never two game frames within one refresh of a 60 Hz slot.
        for (size_t i = 1; i < starts.size(); ++i)
            ASSERT_GT(starts[i] - starts[i - 1], platform::AnimationFrameSlots::kSlotMs - period)
                << hertz << " Hz, frame " << i;
        // A display at about 60 Hz gives every refresh.
        if (hertz <= 61.0) {
            EXPECT_GE(starts.size() + 1, static_cast<size_t>(10000.0 / period)) << hertz;
        }
    }
}

TEST(Pacing, AnimationFramesAfterAPauseStartAfreshWithoutABurst) {
    platform::AnimationFrameSlots slots;
    const double period = 1000.0 / 144;
    for (int k = 0; k < 144; ++k) slots.due(k * period);
    // A hidden page gets no animation frames for five seconds.
    int taken = 0;
    for (int k = 0; k < 14; ++k) taken += slots.due(6000.0 + k * period);
    EXPECT_EQ(taken, 6); // 14 refreshes at 144 Hz are six 60 Hz slots, no more
}

TEST(PointerMapping, WindowPositionsLandOnPicturePixelsClamped) {
    using engine::Scaling;
    struct Case {
        int wx, wy, ww, wh;
        Scaling scaling;
        TPoint expected;
    };
    const Case cases[] = {
        {0, 0, 640, 480, Scaling::Fill, {0, 0}},
        {639, 479, 640, 480, Scaling::Sharp, {639, 479}},
        {700, 500, 640, 480, Scaling::Fill, {639, 479}}, // outside the window
        {-5, -5, 640, 480, Scaling::Sharp, {0, 0}},
        {1279, 959, 1280, 960, Scaling::Fill, {639, 479}}, // doubled, alike either way
        {1279, 959, 1280, 960, Scaling::Sharp, {639, 479}},
        {640, 480, 1280, 960, Scaling::Sharp, {320, 240}},
        // A 16:9 screen: filled to its height between bars at the sides, or doubled with a
        // border all round.
        {100, 300, 1920, 1080, Scaling::Fill, {0, 133}},
        {1900, 300, 1920, 1080, Scaling::Fill, {639, 133}},
        {960, 540, 1920, 1080, Scaling::Fill, {320, 240}},
        {960, 540, 1920, 1080, Scaling::Sharp, {320, 240}},
        {330, 70, 1920, 1080, Scaling::Sharp, {5, 5}},
        {100, 30, 1920, 1080, Scaling::Sharp, {0, 0}},
        {1900, 1050, 1920, 1080, Scaling::Sharp, {639, 479}},
        // A window smaller than the picture shows it as large as fits either way.
        {250, 187, 500, 375, Scaling::Sharp, {320, 239}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            platform::WindowToScreen(c.wx, c.wy, platform::PictureRect(c.ww, c.wh, c.scaling)),
            c.expected)
            << c.wx << "," << c.wy << " in " << c.ww << "x" << c.wh
            << (c.scaling == Scaling::Sharp ? " sharp" : " fill");
    EXPECT_EQ(platform::PictureRect(1920, 1080, Scaling::Fill), (TRect{240, 0, 1680, 1080}));
    EXPECT_EQ(platform::PictureRect(1920, 1080, Scaling::Sharp), (TRect{320, 60, 1600, 1020}));
    EXPECT_EQ(platform::PictureRect(1366, 768, Scaling::Sharp), (TRect{363, 144, 1003, 624}));
    // A high-density screen: 960x540 points of two pixels each take the picture doubled in
    // pixels, 640x480 points.
    EXPECT_EQ(platform::PictureRect(960, 540, Scaling::Sharp, 2.0), (TRect{160, 30, 800, 510}));
    EXPECT_EQ(platform::PictureRect(960, 540, Scaling::Fill, 2.0), (TRect{120, 0, 840, 540}));
}

TEST(Screen, FlipShowsTheBackBufferAndInitialiseRunsOnce) {
    engine::HeadlessBackend backend;
    TGKScreen screen(backend);
    int initialised = 0;
    screen.OnInitialize = [&] { ++initialised; };
    screen.Initialize();
    screen.Initialize();
    EXPECT_EQ(initialised, 1);
    screen.BackSurface().Erase(7);
    screen.Flip();
    EXPECT_EQ(backend.lastFrame().pixels[0], 7);
    EXPECT_EQ(screen.FrontSurface().Pixels()[0], 7);
    int flips = 0;
    screen.OnFlip = [&] { ++flips; };
    screen.Idle();
    EXPECT_EQ(flips, 1);
}

TEST(Screen, MatchColorKeepsExactEntriesAndFindsTheNearest) {
    engine::HeadlessBackend backend;
    TGKScreen screen(backend);
    TPalette palette{};
    palette[3] = {200, 10, 10, 0};
    palette[4] = {200, 10, 10, 0};
    palette[9] = {255, 255, 255, 0};
    screen.SetPalette(palette);
    EXPECT_EQ(screen.MatchColor(200, 10, 10), 3);
    EXPECT_EQ(screen.MatchColor(250, 250, 240), 9);
    EXPECT_EQ(screen.MatchColor(0, 0, 0), 0);
}

// The score service replays games side by side: surfaces made and freed on several threads at
// once must not share SDL's user count of one palette object (freed twice, or never).
TEST(Surface, SurfacesComeAndGoOnSeveralThreadsAtOnce) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 20000; ++i) {
                TGKSurface surface(4, 4);
                surface.Erase(static_cast<uint8_t>(i));
            }
        });
    for (std::thread& thread : threads) thread.join();
    TGKSurface after(2, 2);
    EXPECT_EQ(after.Width(), 2);
}
