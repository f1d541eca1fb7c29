// Pausing a round when the window loses focus or is minimised, or with P: the round stands
// still with its clock stopped and its sounds silenced, the picture dimmed with PAUSE in its
// middle, until focus returns (or P again). The other screens are not affected.
#include "game/RoundClock.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

using namespace testing_support;

namespace {

// Where every figure stands and what it shows.
using Figure = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>;
// Takes the snapshot in sprite-list order, so two of them differ if a figure moves, changes its
// picture, joins, leaves or swaps places. The crosshair is in the list too, as item 0, so a moved
// pointer also counts as a difference.
std::vector<Figure> Figures(TAAForm& form) {
    std::vector<Figure> figures;
    for (int32_t i = 0; i < form.GKSpriteMgr.Sprites.Count(); ++i) {
        const TGKSprite* s = form.GKSpriteMgr.Sprites.Items(i);
        figures.emplace_back(s->X, s->Y, s->Kind, s->Animation, s->Frame);
    }
    return figures;
}

class Pause : public ::testing::Test {
  protected:
    // Setting the phase by hand skips the title pictures and name entry. A start of -1.0 means the
    // clock is not running yet; the first frame of play sets it, so the steps below must come
    // before RemainingSeconds is used.
    void SetUp() override {
        form.StartRound();
        form.FPhase = phPlaying;
        form.FRoundStart = -1.0;
        world.backend.movePointer(320, 120); // the crosshair away from the middle's words
        for (int i = 0; i < 30; ++i) world.step();
    }
    // The clock counts in days, so the factor 86400 turns the remainder into seconds.
    double RemainingSeconds() {
        return RemainingRoundTime(form.FRoundStart, form.System.Now()) * 86400.0;
    }
    // Idle calls for about `ms` of virtual time.
    void StepFor(double ms) {
        // Ends on the first step at or past `end`, so it can overrun by one step. It relies on
        // idle calls moving virtual time on even while the round is paused.
        const double end = world.backend.virtualMs() + ms;
        while (world.backend.virtualMs() < end) world.step();
    }

    GameWorld world{true, 7};
    // Declared after `world`, because members are initialised in that order and this reference is
    // taken from it.
    TAAForm& form = *world.form;
};

} // namespace

TEST_F(Pause, LosingFocusStopsTheRoundItsClockAndItsSoundsUntilFocusReturns) {
    const double remaining = RemainingSeconds();
    const auto figures = Figures(form);
    const uint32_t randomState = form.RandomGenerator().RandSeed;
    const auto played = world.backend.soundsPlayed().size();
    const auto presents = world.backend.presentCount();
    // A copy, not a reference: the pause picture is about to become the last frame, and both are
    // compared below.
    const auto before = world.backend.lastFrame();

    world.backend.focusLostAt(world.backend.virtualMs());
    StepFor(20000);
    EXPECT_TRUE(form.RoundPaused());
    EXPECT_EQ(world.backend.presentCount(), presents + 1) << "the pause picture, shown once";
    EXPECT_EQ(Figures(form), figures) << "nothing moved, spawned or was removed";
    EXPECT_EQ(form.RandomGenerator().RandSeed, randomState) << "nothing was drawn by chance";
    EXPECT_EQ(world.backend.soundsPlayed().size(), played);
    EXPECT_EQ(world.backend.soundStops().size(), 1u);
    // Nearly the whole 20 seconds must be spent asleep; one second is left for everything else.
    EXPECT_GE(world.backend.totalSleptMs(), 19000u) << "the loop rests while paused";

    // The picture: the last frame's pixels unchanged, shown through the same colours at 2/5 of
    // their brightness, the crosshair left out; PAUSE and how to go on across the middle in the
    // glyphs' own colours.
    const auto& paused = world.backend.lastFrame();
    const TGKSurface& scene = form.GKScreen.KeptSurface(); // the scene without the crosshair
    const TGKSprite& crosshair = *form.GKSpriteMgr.Sprites.Items(0);
    int crosshairPixels = 0, pausePixels = 0, hintPixels = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint8_t now = paused.pixels[y * 640 + x];
            // Both bands are centred on column 320: 240 to 399 for PAUSE, 150 to 489 for the hint.
            // The rows between them, 254 to 261, are still compared pixel by pixel.
            const bool pauseBand = y >= 225 && y < 254 && x >= 240 && x < 400;
            const bool hintBand = y >= 262 && y < 291 && x >= 150 && x < 490;
            if (pauseBand || hintBand) {
                const TPaletteEntry colour = paused.palette[now];
                // Counts only bright glyph pixels; the dimmed scene cannot reach this, since 2/5
                // of 255 is 102.
                const bool golden = colour.peRed > 180 && colour.peGreen > 120;
                (pauseBand ? pausePixels : hintPixels) += golden;
                // The words replace scene pixels here, so neither the index nor the dimmed colour
                // can be checked against the earlier frame.
                continue;
            }
            // A sprite's position is its hot spot; subtracting the offset gives the top left
            // corner of its rectangle.
            const int32_t left = crosshair.GetX() - crosshair.OffsetX;
            const int32_t top = crosshair.GetY() - crosshair.OffsetY;
            const bool underCrosshair =
                x >= left && x < left + crosshair.Width && y >= top && y < top + crosshair.Height;
            // The earlier frame has the crosshair drawn in, so inside its rectangle the kept scene
            // tells what should show instead.
            const uint8_t expected = underCrosshair ? scene.Row(y)[x] : before.pixels[y * 640 + x];
            // Counts the pixels where the crosshair really covered something different; without
            // them the comparison would pass even if no crosshair had been drawn.
            crosshairPixels += underCrosshair && expected != before.pixels[y * 640 + x];
            ASSERT_EQ(now, expected) << x << ", " << y;
            // The same index is looked up in both palettes. Division rounds down: a red of 200
            // becomes 80, and 128 becomes 51.
            const TPaletteEntry was = before.palette[now];
            ASSERT_EQ(paused.palette[now],
                      (TPaletteEntry{static_cast<uint8_t>(was.peRed * 2 / 5),
                                     static_cast<uint8_t>(was.peGreen * 2 / 5),
                                     static_cast<uint8_t>(was.peBlue * 2 / 5), was.peFlags}))
                << "entry " << int(now);
        }
    EXPECT_GT(crosshairPixels, 20) << "the crosshair showed before, and not now";
    EXPECT_GT(pausePixels, 200);
    EXPECT_GT(hintPixels, 200);
    EXPECT_EQ(form.GKScreen.HardwarePalette(), form.FGamePalette) << "the display's own stay";

    world.backend.focusGainedAt(world.backend.virtualMs());
    world.step();
    EXPECT_FALSE(form.RoundPaused());
    EXPECT_EQ(world.backend.presentCount(), presents + 2) << "play goes on at once";
    // The tolerance is two and a half frames at 60 a second, about 0.04 s, against a pause of 20
    // s.
    EXPECT_NEAR(RemainingSeconds(), remaining, 2.5 / 60) << "the clock stood still";
    world.step();
    EXPECT_NE(Figures(form), figures);
}

TEST_F(Pause, PTogglesThePauseAndAPauseByPStaysThroughFocusChanges) {
    world.backend.type('p');
    world.step();
    EXPECT_TRUE(form.RoundPaused());
    world.backend.focusLostAt(world.backend.virtualMs());
    // Both focus changes fall inside the 1000 ms stepped below, so the round meets the loss and
    // the return while P holds it paused.
    world.backend.focusGainedAt(world.backend.virtualMs() + 500);
    StepFor(1000);
    EXPECT_TRUE(form.RoundPaused()) << "P paused it; only P resumes";
    const auto presents = world.backend.presentCount();
    world.backend.type('P');
    world.step();
    EXPECT_FALSE(form.RoundPaused());
    EXPECT_EQ(world.backend.presentCount(), presents + 1);
}

TEST_F(Pause, AClickThatBringsTheWindowBackDoesNotFire) {
    const int32_t shots = form.FShotsLeft;
    // The click and the focus message may arrive in either order. Both are waiting before the
    // single step, which has to resume the round without spending a shot.
    for (bool clickFirst : {true, false}) {
        world.backend.focusLostAt(world.backend.virtualMs());
        StepFor(500);
        if (clickFirst) world.backend.click(engine::MouseButtonCode::Left);
        world.backend.focusGainedAt(world.backend.virtualMs());
        if (!clickFirst) world.backend.click(engine::MouseButtonCode::Left);
        world.step();
        EXPECT_FALSE(form.RoundPaused());
        EXPECT_EQ(form.FShotsLeft, shots)
            << (clickFirst ? "click, then focus" : "focus, then click");
    }
    // The counter-check: the same click without a focus change costs a shot, so the loop above did
    // not pass merely because clicks are ignored.
    world.backend.click(engine::MouseButtonCode::Left);
    world.step();
    EXPECT_EQ(form.FShotsLeft, shots - 1) << "in play a click fires";
}

TEST_F(Pause, EscapeAndF12StillEndAPausedRoundAndTheNextRoundStartsUnpaused) {
    world.backend.type('p');
    world.step();
    world.backend.setKey(vk::F12, true);
    world.step();
    EXPECT_EQ(form.FPhase, phRoundOver);
    // F12 is read as a held key, so it has to be released or it would end the next round as well.
    world.backend.setKey(vk::F12, false);

    // The first round ended while still paused; starting another must clear that pause.
    form.StartRound();
    form.FPhase = phPlaying;
    EXPECT_FALSE(form.RoundPaused());
    world.backend.type('p');
    world.step();
    world.backend.type(27);
    world.step();
    EXPECT_EQ(form.FPhase, phTitle);
}

TEST_F(Pause, ARoundIsNinetySecondsOfPlayWhateverThePauses) {
    // Kept from before the pause, to measure real elapsed time: Now runs on through a pause, while
    // the remaining time does not shrink.
    const double firstFrame = form.FRoundStart;
    StepFor(20000);
    world.backend.focusLostAt(world.backend.virtualMs());
    StepFor(30000);
    world.backend.focusGainedAt(world.backend.virtualMs());
    // About 20.5 s are played by now, SetUp's 30 frames included, so some 69.5 s remain. The 80 s
    // limit below only keeps a round that fails to end from looping forever.
    const double resumedMs = world.backend.virtualMs();
    while (form.FPhase == phPlaying && world.backend.virtualMs() < resumedMs + 80000) world.step();
    EXPECT_EQ(form.FPhase, phRoundOver);
    const double sinceFirstFrame = (form.System.Now() - firstFrame) * 86400.0;
    // 90 s of play and 30 s of pause make 120 s; the margins allow for whole steps at the pause's
    // edges and at the end.
    EXPECT_GT(sinceFirstFrame, 90.0 + 29.9);
    EXPECT_LT(sinceFirstFrame, 90.0 + 30.2);
}

TEST(PauseOutsideRounds, TheTitleNameEntryAndHighScoresGoOnWithoutFocus) {
    GameWorld world(true, 9);
    TAAForm& form = *world.form;
    form.StartRound();
    // Focus lost on the first title picture and back only in name entry; on through the
    // pictures with Space and into the round with Enter.
    world.backend.focusLostAt(1000);
    // The input is scheduled ahead in virtual time because the one step below runs the pictures
    // and name entry through to play, leaving no chance to send keys in between.
    world.backend.holdKeyAt(2000, vk::Space, 300);
    world.backend.holdKeyAt(5000, vk::Space, 300);
    world.backend.focusGainedAt(8000);
    world.backend.holdKeyAt(8500, vk::Return, 300);
    world.step();
    ASSERT_EQ(form.FPhase, phPlaying);
    const auto presents = world.backend.presentCount();
    for (int i = 0; i < 10; ++i) world.step();
    EXPECT_FALSE(form.RoundPaused());
    // One picture for each step shows that the earlier loss of focus left no pause behind in the
    // round.
    EXPECT_EQ(world.backend.presentCount(), presents + 10);

    // The high score table waits for its key with or without focus.
    form.FPhase = phHighScore;
    world.backend.focusLostAt(world.backend.virtualMs() + 500);
    // The key comes 2.5 s after focus is lost, so the table has to go on waiting without focus and
    // still take it.
    world.backend.holdKeyAt(world.backend.virtualMs() + 3000, vk::Space, 300);
    world.step();
    EXPECT_EQ(form.FPhase, phTitle);
    world.application.ProcessMessages(); // the focus message arrives and changes nothing
    EXPECT_FALSE(form.RoundPaused());
    EXPECT_EQ(form.FPhase, phTitle);
}
