// The frame of a round: drawing order and displays, removal of marked figures, spawning policy.
#include "game/AnimationCatalogue.h"
#include "game/RoundClock.h"
#include "screens/GameTexts.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace testing_support;
using engine::MouseButtonCode;

namespace {

// Drives a game world frame by frame and checks what each frame did, both in the presented picture
// and in the form's own state. A test sets the form's fields directly, calls world.step(), then
// compares the last frame with images or texts drawn again from the same game data. The first two
// sprites are the cursor and the dot, so figures begin at index 2. Spawning is checked by seeding
// the form's random generator and following its draws with a second generator.
class RoundLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        form.StartRound();
        form.FPhase = phPlaying;
        world.backend.movePointer(320, 240);
    }
    void ClearFigures() {
        // Runs from the end so that a deletion shifts no index still to be visited, and stops at 2
        // to keep the cursor and the dot.
        for (int32_t i = form.GKSpriteMgr.Sprites.Count() - 1; i >= 2; --i) {
            form.GKSpriteMgr.Sprites.Items(i)->Data.reset();
            form.GKSpriteMgr.Sprites.Delete(i);
        }
        // Deleting straight from the list does not go through the game's own counting, so the
        // count is brought into line by hand.
        form.FSwimmerCount = 0;
    }
    const TGKSurface& ImageOf(const TGKSprite& s) {
        return form.GKScreen.ImageSurface(
            form.GKSpriteMgr.Animations.Items(s.Animation).FrameImage(s.Sequence, s.Frame));
    }
    // How many opaque pixels of `image` placed at (x, y) the last presented frame shows, and
    // how many it has.
    std::pair<int, int> Shown(const TGKSurface& image, int x, int y) const {
        // The index is not clipped, so the image must lie wholly inside the 640 by 480 picture. A
        // cartridge at y 399 is 79 high and ends on row 477, which fits.
        const auto& pixels = world.backend.lastFrame().pixels;
        int matching = 0, opaque = 0;
        for (int iy = 0; iy < image.Height(); ++iy)
            for (int ix = 0; ix < image.Width(); ++ix) {
                const uint8_t p = image.Row(iy)[ix];
                // Colour 0 is transparent: whatever lies behind shows there, so it counts neither
                // as a match nor as a miss.
                if (p == 0) continue;
                ++opaque;
                matching += pixels[static_cast<size_t>((y + iy) * 640 + x + ix)] == p;
            }
        return {matching, opaque};
    }

    // Must stay above `form`: members are initialised in the order declared, and the reference is
    // bound through this one.
    GameWorld world{true, 4242};
    TAAForm& form = *world.form;
};

} // namespace

// An empty magazine blinks its hint in its place, in the glyph font and the player's language:
// on while the clock's milliseconds are 500 or more, the first half of each second it counts.
TEST_F(RoundLoop, AnEmptyMagazineBlinksTheReloadHintInItsPlace) {
    for (const TLanguage language : kAllLanguages) {
        form.FLanguage = language;
        // One shot left is the counter-case: `shows` stays false, so a hint drawn anyway would
        // turn up as differing pixels.
        for (const int32_t shotsLeft : {0, 1}) {
            form.FShotsLeft = shotsLeft;
            int on = 0;
            for (int frame = 0; frame < 120; ++frame) {
                world.step();
                // The scene with the displays over it, and where the hint goes.
                TGKSurface& back = form.GKScreen.BackSurface();
                back.Draw(0, 0, form.GKScreen.KeptSurface(), false);
                // The clock counts down, so after 1:30 it passes 1:29.999 to 1:29.500 with the
                // hint on, then 1:29.499 to 1:29.000 with it off.
                const bool shows =
                    form.FShotsLeft == 0 && ReadClock(form.FClockShown).milliseconds >= 500;
                if (shows) form.DrawGlyphText(638, 424, GameTexts(language).ReloadHint, true);
                const auto& shown = world.backend.lastFrame().pixels;
                int different = 0;
                for (int y = 420; y < 460; ++y)
                    for (int x = 400; x < 626; ++x)
                        different += shown[y * 640 + x] != back.Row(y)[x];
                ASSERT_EQ(different, 0) << "frame " << frame << ", " << shotsLeft << " left";
                on += shows;
            }
            if (shotsLeft == 0) {
                // 120 frames are about two seconds, so about 60 show the hint; the margin of ten
                // allows for the loop starting partway through a blink.
                EXPECT_GT(on, 50) << "on for half the time";
                EXPECT_LT(on, 70) << "and off for the other half";
            }
        }
    }
}

TEST_F(RoundLoop, TheFirstFrameShowsScoreClockAndAFullMagazine) {
    world.step();
    EXPECT_EQ(form.FScore, 0);
    const auto frame = world.backend.lastFrame().pixels;

    // The texts as the glyph font draws them, compared where a glyph is opaque.
    TGKSurface& back = form.GKScreen.BackSurface();
    // Cleared to the transparent colour, so that each pixel other than 0 found below belongs to a
    // glyph.
    back.Erase(0);
    form.DrawGlyphText(640, 0, "SCORE: 0", true);
    form.DrawGlyphText(0, 0, "ZEIT: 1:30", false);
    int glyphPixels = 0;
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint8_t p = back.Row(y)[x];
            if (p == 0) continue;
            ++glyphPixels;
            ASSERT_EQ(frame[static_cast<size_t>(y * 640 + x)], p) << x << ", " << y;
        }
    // Without this the test would pass if no glyph had been drawn at all.
    EXPECT_GT(glyphPixels, 100);

    const TGKSurface& cartridge = form.GKScreen.ImageSurface(281);
    ASSERT_EQ(cartridge.Width(), 10);
    ASSERT_EQ(cartridge.Height(), 79);
    for (int i = 1; i <= 8; ++i) {
        // Slots are counted from the right edge, 12 pixels apart: the first covers columns 628 to
        // 637, the eighth 544 to 553.
        const auto [matching, opaque] = Shown(cartridge, 640 - 12 * i, 399);
        EXPECT_EQ(matching, opaque) << "cartridge " << i;
    }
}

TEST_F(RoundLoop, AnEmptyMagazineShowsNoCartridge) {
    form.FShotsLeft = 0;
    world.step();
    const TGKSurface& cartridge = form.GKScreen.ImageSurface(281);
    for (int i = 1; i <= 8; ++i) {
        const auto [matching, opaque] = Shown(cartridge, 640 - 12 * i, 399);
        // Not zero, because the scenery behind a slot may happen to have some of the cartridge's
        // colours.
        EXPECT_LT(matching, opaque / 2) << "slot " << i;
    }
}

TEST_F(RoundLoop, BackgroundLayersFollowTheView) {
    struct Case {
        int32_t viewLeft;
        int32_t positions[4];
    };
    // The last layer moves pixel for pixel with the view, 1 to 3361 over 3360 pixels, while the
    // first moves only 157.
    const Case cases[] = {{0, {0, 0, 1, 1}}, {3360, {157, 365, 636, 3361}}};
    for (const Case& c : cases) {
        form.FView = {c.viewLeft, 0, c.viewLeft + 640, 480};
        world.step();
        for (int layer = 0; layer < 4; ++layer)
            EXPECT_EQ(form.GKBackground.Images.Items(layer).Position, c.positions[layer])
                << c.viewLeft << " layer " << layer;
    }
}

TEST_F(RoundLoop, NearBubblesAreDrawnInFrontOfTheGroundStrip) {
    ClearFigures();
    TGKSprite& bubble = *form.GKSpriteMgr.Sprites.Items(form.AddSprite(fkBubble, 100, 380, 17));
    bubble.Layer = 5;
    bubble.Data = std::make_unique<TSpriteData>(-2, 0.1);
    const TGKSurface& image = ImageOf(bubble); // the frame it is drawn with, before it moves
    world.step();
    const auto [matching, opaque] = Shown(image, 100, 380);
    // An image without opaque pixels would satisfy the next check with 0 equal to 0.
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(matching, opaque);
}

TEST_F(RoundLoop, AtTwentySwimmersTheDrawIsMadeButNoSwimmerComes) {
    ClearFigures();
    // A seed whose next frame draws no bubble but a swimmer.
    uint32_t seed = 1;
    // The first draw must not be 1, which would bring a bubble, and the second must be 1, which
    // calls for a swimmer.
    for (;; ++seed) {
        TRandomGenerator probe;
        probe.Seed(seed);
        if (probe.Random(15) != 1 && probe.Random(20) == 1) break;
    }
    TRandomGenerator mirror;
    mirror.Seed(seed);
    mirror.Random(15);
    mirror.Random(20);
    // Repeats the rest of the frame's draws: one of 100, and one more of 2 only if that gave 1.
    // The mirror then stands where the form's generator should.
    if (mirror.Random(100) == 1) mirror.Random(2);

    form.RandomGenerator().Seed(seed);
    // Only the count is raised; the list still holds just the cursor and the dot.
    form.FSwimmerCount = 20;
    world.step();
    EXPECT_EQ(form.GKSpriteMgr.Sprites.Count(), 2);
    // Equal states mean the full sea used up the same draws, so the limit does not shift the
    // random numbers that follow.
    EXPECT_EQ(form.RandomGenerator().RandSeed, mirror.RandSeed);

    form.RandomGenerator().Seed(seed);
    form.FSwimmerCount = 19; // one has left: the same draw now brings a swimmer
    world.step();
    ASSERT_EQ(form.GKSpriteMgr.Sprites.Count(), 3);
    EXPECT_NE(form.GKSpriteMgr.Sprites.Items(2)->Kind, fkBubble);
}

TEST_F(RoundLoop, TheOpeningFrameNeitherRemovesNorSpawns) {
    ClearFigures();
    form.RandomGenerator().Seed(1);
    const uint32_t before = form.RandomGenerator().RandSeed;
    for (int i = 0; i < 50; ++i) form.PlayFrame(true);
    EXPECT_EQ(form.GKSpriteMgr.Sprites.Count(), 2);
    // A single draw would have changed the state, so the opening frames made none.
    EXPECT_EQ(form.RandomGenerator().RandSeed, before);
}

TEST_F(RoundLoop, CountersMatchTheListThroughALongRound) {
    // Shots at random places and reloads keep figures sinking and leaving.
    TRandomGenerator script;
    // The script has its own generator, so choosing where to shoot takes no draws from the
    // round's.
    script.Seed(77);
    size_t ambient = 0;
    for (int frame = 0; frame < 3000 && form.FPhase == phPlaying; ++frame) {
        if (frame % 5 == 0) {
            world.backend.movePointer(20 + script.Random(600), script.Random(480));
            world.backend.click(form.FShotsLeft > 0 ? MouseButtonCode::Left
                                                    : MouseButtonCode::Right);
        }
        world.step();
        const auto& sprites = form.GKSpriteMgr.Sprites;
        ASSERT_EQ(sprites.Items(0)->Kind, fkCursor);
        ASSERT_EQ(sprites.Items(1)->Kind, fkDot);
        int32_t marked = 0, zandrels = 0;
        for (int32_t i = 2; i < sprites.Count(); ++i) {
            const int32_t kind = sprites.Items(i)->Kind;
            marked += kind == fkRemoved;
            // A sinking figure still counts as a swimmer until it is marked fkRemoved. Three
            // swimming, one sinking and one marked give a swimmer count of 4 and a removal count
            // of 1.
            zandrels += (kind >= 0 && kind <= 5) || kind == fkSinking;
        }
        ASSERT_EQ(form.FRemovalCount, marked) << "frame " << frame;
        ASSERT_EQ(form.FSwimmerCount, zandrels) << "frame " << frame;
        ASSERT_LE(form.FSwimmerCount, 20);
    }
    for (const auto& play : world.backend.soundsPlayed())
        ambient += play.index == 6 || play.index == 7;
    EXPECT_GT(ambient, 0u);
    // An exception the application caught and dropped would not fail the test by itself, so their
    // number is checked.
    EXPECT_EQ(world.application.DroppedExceptions(), 0);
}
