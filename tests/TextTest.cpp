// Text on the back buffer: the golden glyph font of the score and the clock, and the outlined
// texts of the still screens.
#include "assets/Resources.h"
#include "engine/GKFont.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testing_support;

namespace {

// Checks text drawn into the back buffer by comparing pixels. The glyph tests clear the buffer,
// draw a text and compare a copy of the whole buffer with a picture assembled from the single
// glyph images, or with another text that must look the same. The font tests measure and render
// strings without a game form. The outlined tests install a small palette of their own first,
// because the colour asked for is matched to the palette, and then classify the pixels on a grey
// ground by index.
class GlyphText : public ::testing::Test {
  protected:
    // Returns a copy, so a result stays valid when a later call erases and redraws the same back
    // buffer. Two calls can therefore be compared in one expectation.
    std::vector<uint8_t> Drawn(int x, int y, const std::string& text, bool rightAlign) {
        form.GKScreen.BackSurface().Erase(0);
        form.DrawGlyphText(x, y, text, rightAlign);
        return Pixels(form.GKScreen.BackSurface());
    }
    static std::vector<uint8_t> Pixels(const TGKSurface& surface) {
        std::vector<uint8_t> pixels;
        // Copying row by row puts the pixels of any surface end to end, width by width, so
        // surfaces of equal size compare index for index.
        for (int y = 0; y < surface.Height(); ++y)
            pixels.insert(pixels.end(), surface.Row(y), surface.Row(y) + surface.Width());
        return pixels;
    }
    const TGKSurface& Image(int index) { return form.GKScreen.ImageSurface(index); }

    // Must stay declared before form: members are initialised in declaration order, and the
    // reference is taken from world.
    GameWorld world{true, 1};
    TAAForm& form = *world.form;
};

struct Placed {
    int image, x, y;
};

} // namespace

TEST_F(GlyphText, TheScoreIsRightAlignedAtTheScreenEdge) {
    // The glyph sizes the layout relies on (from the generated library).
    EXPECT_EQ(Image(310).Width(), 14) << "S";
    EXPECT_EQ(Image(310).Height(), 26) << "S";
    EXPECT_EQ(Image(309).Height(), 24) << "R";
    EXPECT_EQ(Image(318).Height(), 16) << ":";
    EXPECT_EQ(Image(282).Width(), 14) << "0";
    EXPECT_EQ(Image(282).Height(), 26) << "0";

    auto centred = [&](int image) { return (29 - Image(image).Height()) / 2; };
    // One empty column follows each glyph: S at 534 is 14 wide, so the next starts at 534 + 14 + 1
    // = 549. The gap after the 0 counts too, 625 + 14 + 1 = 640, which is why the last inked
    // column is 638 and not 639.
    const Placed expected[] = {{310, 534, 1}, {294, 549, centred(294)}, {306, 565, centred(306)},
                               {309, 581, 2}, {296, 596, centred(296)}, {318, 609, 6},
                               {282, 625, 1}};
    TGKSurface reference(640, 480);
    for (const Placed& glyph : expected) reference.Draw(glyph.x, glyph.y, Image(glyph.image), true);

    EXPECT_EQ(Drawn(640, 0, "Score: 0", true), Pixels(reference));
    EXPECT_EQ(625 + Image(282).Width() - 1, 638) << "the last column of the text";
}

TEST_F(GlyphText, TheClockEndsWithItsLastGlyphAtColumns98To111) {
    const std::vector<uint8_t> clock = Drawn(0, 0, "Zeit: 1:30", false);
    // The same text without its last glyph, plus that glyph at column 98.
    form.GKScreen.BackSurface().Erase(0);
    form.DrawGlyphText(0, 0, "Zeit: 1:3", false);
    form.GKScreen.BackSurface().Draw(98, (29 - Image(282).Height()) / 2, Image(282), true);
    EXPECT_EQ(clock, Pixels(form.GKScreen.BackSurface()));
    EXPECT_EQ(98 + Image(282).Width() - 1, 111);
    // The pass ends at 113: right-aligned at 113 the text starts at column 0.
    EXPECT_EQ(Drawn(113, 0, "Zeit: 1:30", true), clock);
}

TEST_F(GlyphText, TextsThatMustLookTheSame) {
    // The closing Z makes the width of the blanks visible; without it, two empty pictures would
    // match whatever the advance. Each byte without a glyph advances like one space, so five such
    // characters equal five spaces.
    const std::pair<std::string, std::string> same[] = {
        {"score: 0 zeit", "SCORE: 0 ZEIT"}, // lower case draws the capitals
        {"\xE4Z", " Z"},                    // a letter with a diaeresis has no glyph: 10 columns
        {"#&+_,Z", "     Z"},               // none of these has a glyph
        {"\x01\tZ", "  Z"},                 // nor have control characters
    };
    for (const auto& [text, lookalike] : same)
        EXPECT_EQ(Drawn(40, 100, text, false), Drawn(40, 100, lookalike, false)) << text;
}

TEST_F(GlyphText, EveryCharacterWithAGlyphDrawsItsOwnImage) {
    // Digits run from 282 and capitals from 292, so testing both ends pins each range: 282 + 9 =
    // 291 and 292 + 25 = 317. The other characters follow no character order and are listed one by
    // one.
    const std::pair<char, int> glyphs[] = {
        {'0', 282}, {'9', 291}, {'A', 292},  {'Z', 317},    {':', 318}, {'!', 319}, {'/', 320},
        {'}', 321}, {'{', 322}, {'*', 323},  {'?', 324},    {'[', 325}, {']', 326}, {'(', 327},
        {')', 328}, {';', 329}, {'.', 330},  {'\'', 331},   {'-', 332}, {'<', 333}, {'>', 334},
        {'%', 335}, {'"', 336}, {'\\', 337}, {'\xA7', 338}, {'=', 339}, {'$', 340}, {'@', 341}};
    TGKSurface reference(640, 480);
    for (const auto& [character, image] : glyphs) {
        reference.Erase(0);
        reference.Draw(300, 200 + (29 - Image(image).Height()) / 2, Image(image), true);
        EXPECT_EQ(Drawn(300, 200, std::string(1, character), false), Pixels(reference))
            << "character " << int(static_cast<uint8_t>(character));
    }
}

TEST_F(GlyphText, AnEmptyTextDrawsNothing) {
    const std::vector<uint8_t> blank(640 * 480, 0);
    EXPECT_EQ(Drawn(640, 0, "", true), blank);
    EXPECT_EQ(Drawn(0, 0, "", false), blank);
}

TEST_F(GlyphText, GlyphsOutsideTheBackBufferAreClipped) {
    EXPECT_NO_THROW(Drawn(630, 470, "SCORE: 1234", false));
    EXPECT_NO_THROW(Drawn(-50, -20, "ZEIT: 1:30", false));
    EXPECT_NO_THROW(Drawn(10, 0, "SCORE: 99999", true));
}

// --- outlined text ------------------------------------------------------------------------

TEST(OutlineFont, LiberationSansAtTheSizeOfA28PixelCell) {
    TGKFont font(FindResource("OutlineFont"), 28);
    EXPECT_EQ(font.CellHeight(), 28);
    EXPECT_EQ(font.PointSize(), 25);
    EXPECT_EQ(font.Measure("Quon Software").Y, 28);
    EXPECT_GT(font.Measure("Quon Software").X, font.Measure("Quon").X);
    const TGKFont::Mask mask = font.Render("W");
    EXPECT_EQ(mask.Height, 28);
    EXPECT_EQ(mask.Width, font.Measure("W").X);
    int ink = 0;
    // Each byte is 0 or 1, so the sum is the number of inked pixels.
    for (uint8_t pixel : mask.Ink) {
        EXPECT_LE(pixel, 1) << "no shades: the text is not anti-aliased";
        ink += pixel;
    }
    EXPECT_GT(ink, 50);
    EXPECT_TRUE(font.Render("").Ink.empty());
}

TEST(OutlineFont, SetsGlyphsByTheirAdvancesWithoutKerning) {
    // Windows draws text without kerning pairs, and so does every build of the game, whether
    // or not its SDL_ttf shapes text: each of these classic pairs is as wide as its two
    // letters (none of them reaches beyond its advance).
    TGKFont font(FindResource("OutlineFont"), 28);
    // The loop variable is a std::string because substr is needed to split the pair. With kerning,
    // a pair such as AV would come out narrower than the sum.
    for (const std::string pair : {"AV", "To", "Yo", "LT", "Fa", "P,"})
        EXPECT_EQ(font.Measure(pair).X,
                  font.Measure(pair.substr(0, 1)).X + font.Measure(pair.substr(1)).X)
            << pair;
}

namespace {

class OutlinedText : public ::testing::Test {
  protected:
    static constexpr uint8_t kBlack = 0, kWhite = 1, kGrey = 2, kRed = 3, kBlue = 4, kYellow = 5;

    void SetUp() override {
        TPalette palette{};
        // The filler entries are dull colours, 100, 100 and a blue of 1 to 63, far from the
        // colours requested, so a nearest match has to land on one of the named indices.
        for (int i = 6; i < 256; ++i) palette[i] = {100, 100, static_cast<uint8_t>(i / 4), 0};
        palette[kBlack] = {0, 0, 0, 0};
        palette[kWhite] = {255, 255, 255, 0};
        palette[kGrey] = {128, 128, 128, 0};
        palette[kRed] = {250, 0, 0, 0};
        palette[kBlue] = {0, 0, 250, 0};
        palette[kYellow] = {250, 250, 0, 0};
        form.GKScreen.SetPalette(palette);
        // Grey ground keeps untouched pixels distinct from both the black border (index 0) and the
        // text.
        form.GKScreen.BackSurface().Erase(kGrey);
    }
    uint8_t At(int x, int y) { return form.GKScreen.BackSurface().Row(y)[x]; }

    GameWorld world{true, 1};
    TAAForm& form = *world.form;
};

} // namespace

TEST_F(OutlinedText, WhiteTextHasAOnePixelBlackBorderOnEverySide) {
    form.DrawOutlinedText(100, 100, "Wij_%", 0xFFFFFF);
    int white = 0, left = 640, top = 480, right = -1, bottom = -1;
    // Starting at 1 and stopping one short of the edge keeps the 3 by 3 neighbourhood inside the
    // 640 by 480 buffer, as At does no range check of its own.
    for (int y = 1; y < 479; ++y)
        for (int x = 1; x < 639; ++x) {
            const uint8_t pixel = At(x, y);
            int whiteNear = 0, greyNear = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    whiteNear += At(x + dx, y + dy) == kWhite;
                    greyNear += At(x + dx, y + dy) == kGrey;
                }
            if (pixel == kWhite) {
                ++white;
                // A grey neighbour, diagonals included, would mean a gap in the border. The check
                // on black pixels below is the converse: black with no white beside it would mean
                // a border thicker than one pixel.
                EXPECT_EQ(greyNear, 0) << "white at " << x << "," << y << " touches the picture";
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            } else if (pixel == kBlack) {
                EXPECT_GT(whiteNear, 0) << "black at " << x << "," << y << " is no border";
            } else {
                EXPECT_EQ(pixel, kGrey);
            }
        }
    EXPECT_GT(white, 100);
    // Left- and top-aligned at (100, 100) in a 28-pixel cell.
    EXPECT_GE(left, 100);
    EXPECT_GE(top, 100);
    EXPECT_LT(bottom, 128);
    EXPECT_LT(right, 200);
}

TEST_F(OutlinedText, TheColourIsAWindowsValueMatchedToThePaletteInForce) {
    // Red is in the low byte: 0x0000FF is red 255 and 0xFF0000 is blue 255. The palette holds 250
    // for these, so the match must be to the nearest entry, not an exact one.
    const std::pair<uint32_t, uint8_t> colours[] = {
        {0x0000FF, kRed}, {0xFF0000, kBlue}, {0x00FFFF, kYellow}, {0xFFFFFF, kWhite}};
    for (const auto& [colour, index] : colours) {
        form.GKScreen.BackSurface().Erase(kGrey);
        form.DrawOutlinedText(10, 10, "H", colour);
        int ink = 0, other = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                const uint8_t pixel = At(x, y);
                ink += pixel == index;
                // Counts pixels that are neither text, border nor ground, so a wrongly matched
                // colour or a blended shade shows up here.
                other += pixel != index && pixel != kBlack && pixel != kGrey;
            }
        EXPECT_GT(ink, 20) << std::hex << colour;
        EXPECT_EQ(other, 0) << std::hex << colour;
    }
}

TEST_F(OutlinedText, TextsPastTheEdgesAreClipped) {
    EXPECT_NO_THROW(form.DrawOutlinedText(600, 460, "Quon Software", 0xFFFFFF));
    EXPECT_NO_THROW(form.DrawOutlinedText(-30, -10, "Quon Software", 0xFFFFFF));
    EXPECT_NO_THROW(form.DrawOutlinedText(0, 0, "", 0xFFFFFF));
    // The buffer is not erased between the calls, but only the first text reaches this corner. Ink
    // here shows that an overhanging text is cut at the edge, not dropped whole.
    int drawnInCorner = 0;
    for (int y = 460; y < 480; ++y)
        for (int x = 600; x < 640; ++x) drawnInCorner += At(x, y) != kGrey;
    EXPECT_GT(drawnInCorner, 0);
}
