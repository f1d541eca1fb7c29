// The phase driver: what one idle call does in each phase, and what moves the phase on.
#include "engine/Exception.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class PhaseDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        form.StartRound();
        form.FPhase = phPlaying;
        form.FRoundStart = -1.0;
    }
    GameWorld world{true, 7};
    TAAForm& form = *world.form;
};

} // namespace

TEST_F(PhaseDriver, EachPlayingCallRunsOneFrame) {
    const auto before = world.backend.presentCount();
    world.step();
    world.step();
    EXPECT_EQ(world.backend.presentCount(), before + 2);
    EXPECT_EQ(form.FPhase, phPlaying);
}

TEST_F(PhaseDriver, EscapeTypedDuringPlayLeadsToANewCycleWithoutHighScores) {
    world.step();
    world.backend.type(27);
    world.step(); // the message is handled before the call: the call finds phAborted
    EXPECT_EQ(form.FPhase, phTitle);
}

TEST_F(PhaseDriver, F12HeldEndsTheRoundAfterTheCurrentFrame) {
    world.step();
    world.backend.setKey(123, true);
    const auto before = world.backend.presentCount();
    world.step();
    EXPECT_EQ(world.backend.presentCount(), before + 1); // that frame is still shown
    EXPECT_EQ(form.FPhase, phRoundOver);
    world.backend.setKey(123, false);
    world.step();
    EXPECT_EQ(form.FPhase, phHighScore);
}

TEST_F(PhaseDriver, TheClockRunningOutShowsTheFrameThenMovesOn) {
    world.step(); // the first frame of play starts the clock
    ASSERT_NE(form.FRoundStart, -1.0);
    form.FRoundStart -= 90.0 / 86400.0; // as if 90 s of play had passed
    const auto before = world.backend.presentCount();
    world.step();
    EXPECT_EQ(form.FPhase, phRoundOver);
    EXPECT_EQ(world.backend.presentCount(), before + 1);
    world.step();
    EXPECT_EQ(form.FPhase, phHighScore);
    world.backend.setKey(32, true); // Space ends the high score table's wait
    world.step(); // the high score flow runs with the round's score, then the title comes
    EXPECT_EQ(form.FPhase, phTitle);
}

TEST_F(PhaseDriver, EscapeBetweenRoundOverAndTheNextCallSkipsTheHighScores) {
    form.FPhase = phRoundOver;
    world.backend.type(27);
    world.step();
    EXPECT_EQ(form.FPhase, phTitle);
}

TEST_F(PhaseDriver, APhaseOutsideTheTableDoesNothing) {
    form.FPhase = static_cast<TGamePhase>(6);
    const auto before = world.backend.presentCount();
    for (int i = 0; i < 5; ++i) world.step();
    EXPECT_EQ(world.backend.presentCount(), before);
    EXPECT_EQ(form.FPhase, 6);
    EXPECT_FALSE(world.application.Terminated());
}

TEST_F(PhaseDriver, AnErrorInsideAStepIsDroppedAndTheDriverGoesOn) {
    bool fail = true;
    form.GKScreen.OnFlip = [&] {
        if (fail) throw Exception("Draw (BltFast) Failed");
        form.GKScreenFlip();
    };
    const auto before = world.backend.presentCount();
    world.step();
    EXPECT_EQ(world.application.DroppedExceptions(), 1);
    EXPECT_EQ(world.backend.presentCount(), before); // the failed frame is not shown
    EXPECT_EQ(form.FPhase, phPlaying);
    fail = false;
    world.step();
    EXPECT_EQ(world.backend.presentCount(), before + 1);
}

TEST_F(PhaseDriver, QuitPhaseClosesTheWindow) {
    form.FPhase = phQuit;
    world.step();
    EXPECT_TRUE(world.application.Terminated());
}
