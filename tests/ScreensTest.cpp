// Picture screens: loading a picture with its palette, drawing it through the palette in force,
// and showing it with a fade from black.
#include "assets/Bitmap.h"
#include "engine/Exception.h"
#include "screens/palette.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <climits>

using namespace testing_support;

namespace {

// Compares what the form puts on the back buffer, or hands to the backend, with a reference copy
// of the picture that the fixture loads itself. SetUp reads "Title1" into that copy before each
// test, so its palette and pixels don't depend on the form's own loading. The tests then call
// LoadPicture or ShowPicture on the form and check palettes exactly. Pixels are compared by index
// where the palettes agree and by colour distance where they differ.
class PictureScreen : public ::testing::Test {
  protected:
    void SetUp() override { picture.LoadFromResourceName("Title1"); }

    // Copies Width() bytes from each row in turn, so the result is packed without gaps and pixel
    // (x, y) stands at y * 640 + x on the 640x480 screen.
    std::vector<uint8_t> BackPixels() {
        const TGKSurface& back = form.GKScreen.BackSurface();
        std::vector<uint8_t> pixels;
        for (int y = 0; y < back.Height(); ++y)
            pixels.insert(pixels.end(), back.Row(y), back.Row(y) + back.Width());
        return pixels;
    }

    GameWorld world{true, 2};
    // Bound to the form that world holds, so it must stay declared after world: members are
    // initialised in declaration order.
    TAAForm& form = *world.form;
    TBitmap picture;
};

// Squared RGB distance, leaving out the entry's fourth value. The largest result is 3 * 255 * 255
// = 195075, well within an int.
int Distance(const TPaletteEntry& a, const TPaletteEntry& b) {
    const int dr = a.peRed - b.peRed, dg = a.peGreen - b.peGreen, db = a.peBlue - b.peBlue;
    return dr * dr + dg * dg + db * db;
}

} // namespace

TEST(Palette, BlackPaletteIsAllZeroAndTheHelpersCopyAndClear) {
    for (const TPaletteEntry& entry : BlackPalette) EXPECT_EQ(entry, TPaletteEntry{});
    TPalette some{};
    // The fourth value is non-zero too, so a copy that dropped it would fail the comparison.
    some[7] = {1, 2, 3, 4};
    TPalette copy{};
    CopyPalette(some, copy);
    EXPECT_EQ(copy, some);
    ClearPalette(copy);
    EXPECT_EQ(copy, BlackPalette);
}

TEST_F(PictureScreen, LoadPictureWithoutPaintGivesThePaletteAndLeavesTheBackBuffer) {
    form.GKScreen.BackSurface().Erase(7);
    TPalette palette{};
    form.LoadPicture("tItLe1", false, palette); // names are compared without case
    EXPECT_EQ(palette, picture.Palette());
    EXPECT_EQ(BackPixels(), std::vector<uint8_t>(640 * 480, 7));
}

TEST_F(PictureScreen, PaintMatchesEachColourToTheNearestOfThePaletteInForce) {
    // The game palette is in force after the display initialised.
    ASSERT_NE(form.GKScreen.HardwarePalette(), picture.Palette());
    TPalette palette{};
    form.LoadPicture("Title1", true, palette);
    const TPalette& shown = form.GKScreen.HardwarePalette();
    int nearest[256];
    // Keeps the smallest distance for each picture colour, not the entry that gave it: two entries
    // may be equally near, and either is a correct match.
    for (int i = 0; i < 256; ++i) {
        nearest[i] = INT_MAX;
        for (const TPaletteEntry& entry : shown)
            nearest[i] = std::min(nearest[i], Distance(entry, picture.Palette()[i]));
    }
    const std::vector<uint8_t> back = BackPixels();
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint8_t source = picture.Pixel(x, y);
            wrong +=
                Distance(shown[back[y * 640 + x]], picture.Palette()[source]) != nearest[source];
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(PictureScreen, AMissingPictureRaisesAndDrawsNothing) {
    // A fill of 7 makes any drawing before the exception show up as a changed pixel.
    form.GKScreen.BackSurface().Erase(7);
    TPalette palette{};
    EXPECT_THROW(form.LoadPicture("Title3", true, palette), EResNotFound);
    EXPECT_EQ(BackPixels(), std::vector<uint8_t>(640 * 480, 7));
}

TEST_F(PictureScreen, ShowPictureFadesThePictureInFromBlackUnderItsOwnPalette) {
    const uint64_t before = world.backend.presentCount();
    std::vector<engine::HeadlessBackend::PresentedFrame> frames;
    // Stores a copy of each presented frame, so that earlier ones can still be examined after
    // ShowPicture returns.
    world.backend.onPresent = [&](const auto& frame) { frames.push_back(frame); };
    form.ShowPicture("Title1");
    const TPalette& colours = picture.Palette();

    // Erase and flip, the picture's palette, black, flip, then 51 fade steps.
    ASSERT_EQ(world.backend.presentCount() - before, 55u);
    EXPECT_EQ(frames[0].pixels, std::vector<uint8_t>(640 * 480, 0));
    EXPECT_EQ(frames[1].palette, colours) << "the erased screen shows the picture's colour 0";
    EXPECT_EQ(frames[1].pixels, std::vector<uint8_t>(640 * 480, 0));
    EXPECT_EQ(frames[2].palette, BlackPalette);
    EXPECT_EQ(frames[3].palette, BlackPalette);
    // frames[4] is step 0, fully black, and frames[54] is step 50, the full colours. The division
    // truncates: a red of 255 gives 5 at step 1 and 127 at step 25.
    for (int k = 0; k <= 50; ++k) {
        const TPalette& step = frames[4 + k].palette;
        for (int i = 0; i < 256; ++i) {
            // ASSERT ends the test at the first wrong entry instead of reporting up to 51 * 256 of
            // them.
            ASSERT_EQ(step[i].peRed, colours[i].peRed * k / 50) << "step " << k << " entry " << i;
            ASSERT_EQ(step[i].peGreen, colours[i].peGreen * k / 50)
                << "step " << k << " entry " << i;
            ASSERT_EQ(step[i].peBlue, colours[i].peBlue * k / 50) << "step " << k << " entry " << i;
        }
    }
    EXPECT_EQ(form.GKScreen.HardwarePalette(), colours);
    EXPECT_EQ(form.GKScreen.CurrentPalette, colours);
    // Under its own palette the picture's indices carry over unchanged.
    EXPECT_EQ(frames.back().pixels, picture.Pixels());
}

TEST_F(PictureScreen, EveryPictureCanBeShown) {
    for (const char* name : {"Title1", "Title2", "Name", "HighScore"}) {
        TBitmap bitmap;
        bitmap.LoadFromResourceName(name);
        EXPECT_EQ(bitmap.Width(), 640) << name;
        EXPECT_EQ(bitmap.Height(), 480) << name;
        form.ShowPicture(name);
        EXPECT_EQ(world.backend.lastFrame().pixels, bitmap.Pixels()) << name;
        EXPECT_EQ(world.backend.lastFrame().palette, bitmap.Palette()) << name;
    }
}
