// The round's set-up and its 90-second clock.
#include "game/RoundClock.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

using namespace testing_support;

// Each part is cut, not rounded: 59.999 reads 0:59 and 89.9 reads 1:29. Below zero the sign is
// dropped, so -1.5 reads 0:01 and -0.02 reads 0:00.
TEST(ReadClock, CutsSecondsAndShowsTheAmountBelowZero) {
    struct Case {
        double seconds;
        int minutes, wholeSeconds;
    };
    const Case cases[] = {
        {90.0, 1, 30},   {89.9, 1, 29}, {65.0, 1, 5},  {60.0, 1, 0},
        {59.999, 0, 59}, {0.4, 0, 0},   {-0.02, 0, 0}, {-1.5, 0, 1},
    };
    for (const auto& c : cases) {
        // ReadClock takes its time in days, so the seconds are divided by the 86400 of a day.
        const ClockReading clock = ReadClock(c.seconds / 86400.0);
        EXPECT_EQ(clock.minutes, c.minutes) << c.seconds;
        EXPECT_EQ(clock.seconds, c.wholeSeconds) << c.seconds;
    }
}

// The seconds always in two digits: 67 s left read 1:07, never 1:7 (which looks like 1:70).
TEST(ClockText, ShowsTheSecondsInTwoDigitsInBothLanguages) {
    struct Case {
        double seconds;
        const char* label;
        const char* text;
    };
    const Case cases[] = {
        {90.0, "Zeit:", "Zeit: 1:30"},  {67.0, "Zeit:", "Zeit: 1:07"},
        {65.9, "Time:", "Time: 1:05"},  {60.0, "Zeit:", "Zeit: 1:00"},
        {8.5, "Time:", "Time: 0:08"},   {0.4, "Zeit:", "Zeit: 0:00"},
        {-0.02, "Zeit:", "Zeit: 0:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClockText(c.label, ReadClock(c.seconds / 86400.0)), c.text) << c.seconds;
}

TEST(StartRound, ResetsTheRoundState) {
    GameWorld world(true, 3);
    TAAForm& form = *world.form;
    // Each field set here starts away from its expected value, so one that StartRound leaves alone
    // fails its check below.
    form.FScore = 55;
    form.FShotsLeft = 2;
    form.FView = {800, 0, 1440, 480};
    form.FRemovalCount = 4;
    form.FRoundStart = 1.0;
    form.StartRound();
    EXPECT_EQ(form.FRoundStart, -1.0);
    EXPECT_EQ(form.FScore, 0);
    EXPECT_EQ(form.FShotsLeft, 8);
    EXPECT_EQ(form.FRemovalCount, 0);
    EXPECT_EQ(form.FView, (TRect{0, 0, 640, 480}));
    EXPECT_EQ(form.FWorld, (TRect{0, 0, 4000, 480}));
    // An ASSERT, because the next lines read items 0 and 1 and must not run on a shorter list.
    ASSERT_GE(form.GKSpriteMgr.Sprites.Count(), 2);
    EXPECT_EQ(form.GKSpriteMgr.Sprites.Items(0)->Kind, fkCursor);
    EXPECT_EQ(form.GKSpriteMgr.Sprites.Items(1)->Kind, fkDot);
    EXPECT_FALSE(form.GKSpriteMgr.Sprites.Items(1)->Visible);
}

TEST(RoundClock, StartsWithTheFirstFrameAndEndsAfterNinetySecondsOfPlay) {
    GameWorld world(true, 3);
    TAAForm& form = *world.form;
    form.StartRound();
    form.FPhase = phPlaying;
    // StartRound leaves FRoundStart at -1.0; the first frame played puts the real start there.
    world.step();
    const double started = form.FRoundStart;
    ASSERT_NE(started, -1.0);
    // 90 s at 60 frames per second: the frame after the 5400th frame interval ends it.
    int frames = 1;
    // The cap of 6000 frames, 100 s at 60 per second, turns a clock that never runs out into a
    // failed check instead of an endless loop.
    while (form.FPhase == phPlaying && frames < 6000) {
        world.step();
        ++frames;
    }
    EXPECT_EQ(form.FPhase, phRoundOver);
    EXPECT_EQ(form.FRoundStart, started);
    // Times are in days of 86400000 ms. The round must last longer than 90 s yet end within three
    // frames, 50 ms, after that.
    const double playedMs = (form.System.Now() - started) * 86400000.0;
    EXPECT_GT(playedMs, 90000.0);
    EXPECT_LT(playedMs, 90000.0 + 3 * 1000.0 / 60.0);
}
