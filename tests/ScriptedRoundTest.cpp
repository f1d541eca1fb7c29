// A whole seeded round played like a player would: aim at zandrels seen on screen, shoot,
// reload when empty, until the clock runs out.
#include "support/GameFixture.h"
#include "support/Targets.h"

#include <gtest/gtest.h>

#include <optional>

using namespace testing_support;
using engine::MouseButtonCode;

TEST(ScriptedRound, ASeededRoundIsPlayedToTheEndOfTheClock) {
    GameWorld world{true, 31337};
    TAAForm& form = *world.form;
    form.StartRound();
    form.FPhase = phPlaying;
    world.backend.movePointer(320, 240);

    int hits = 0, emptied = 0, reloads = 0, frames = 0;
    int32_t expectedScore = 0;
    std::optional<Target> aimed;
    // With no zandrel in sight the player scrolls for a while, sweeping back and forth.
    int searches = 0, scrollFramesLeft = 0, sweep = +1;
    while (form.FPhase == phPlaying && frames < 6000) {
        const int32_t scoreBefore = form.FScore;
        const int32_t shotsBefore = form.FShotsLeft;
        world.step();
        ++frames;
        if (aimed) {
            // The shot of the frame just run went where a zandrel was shown.
            ASSERT_EQ(form.FScore - scoreBefore, PointsFor(aimed->kind)) << "frame " << frames;
            expectedScore += PointsFor(aimed->kind);
            ++hits;
            if (form.FShotsLeft == 0) ++emptied;
            aimed.reset();
        }
        if (shotsBefore == 0 && form.FShotsLeft == 8) ++reloads;

        if (scrollFramesLeft > 0) {
            if (--scrollFramesLeft == 0) world.backend.movePointer(320, 240);
        } else if (form.FShotsLeft == 0) {
            if (frames % 10 == 0) world.backend.click(MouseButtonCode::Right);
        } else if (frames % 12 == 0) {
            aimed = FindSwimmer(form);
            if (aimed) {
                searches = 0;
                world.backend.movePointer(aimed->at.X, aimed->at.Y);
                world.backend.click(MouseButtonCode::Left);
            } else if (++searches == 3) {
                searches = 0;
                if (form.FView.Left == 0) sweep = +1;
                if (form.FView.Left == 3360) sweep = -1;
                world.backend.movePointer(sweep > 0 ? 630 : 5, 240);
                scrollFramesLeft = 20;
            }
        }
    }

    EXPECT_EQ(form.FPhase, phRoundOver);
    // 90 s of play at 60 frames per second: the frame after the 5400th interval ends it.
    EXPECT_GE(frames, 5400);
    EXPECT_LE(frames, 5403);
    EXPECT_GT(hits, 20);
    EXPECT_GT(emptied, 1);
    EXPECT_GE(reloads, emptied - 1);
    EXPECT_EQ(form.FScore, expectedScore);
    EXPECT_EQ(world.application.DroppedExceptions(), 0);

    int shotSounds = 0, cries = 0, reloadSounds = 0;
    for (const auto& play : world.backend.soundsPlayed()) {
        shotSounds += play.index == 8;
        cries += play.index >= 1 && play.index <= 5;
        reloadSounds += play.index == 0;
    }
    EXPECT_EQ(shotSounds, hits);
    EXPECT_EQ(cries, hits);
    EXPECT_EQ(reloadSounds, reloads);
}
