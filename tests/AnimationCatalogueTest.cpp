// The animation catalogue and the scene set-up the display's initialisation runs: the 86
// animations, the layers prepared under the game palette and the game palette itself.
#include "game/AnimationCatalogue.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

using testing_support::GameWorld;

namespace {

std::vector<int32_t> FramesOf(const TGKAnimation& animation, int direction = 0) {
    std::vector<int32_t> frames;
    for (int i = 0; i < animation.SequenceCount(direction); ++i)
        frames.push_back(animation.FrameImage(direction, i));
    return frames;
}

std::vector<int32_t> ImageRun(int32_t first, int32_t last) {
    std::vector<int32_t> frames;
    for (int32_t i = first; i <= last; ++i) frames.push_back(i);
    return frames;
}

TGKAnimations Catalogue() {
    TGKAnimations animations;
    BuildAnimationCatalogue(animations);
    return animations;
}

} // namespace

TEST(AnimationCatalogue, HoldsTheTableInIndexOrder) {
    const TGKAnimations animations = Catalogue();
    ASSERT_EQ(animations.Count(), 86);
    struct Row {
        int32_t index;
        const char* name;
        bool loop;
        int32_t delay;
        std::vector<int32_t> frames;
    };
    const Row rows[] = {
        {0, "AimCursor", true, 200, {2, 3, 4, 5, 6, 5, 4, 3, 2}},
        {1, "Dot", true, 99999, {7}},
        {2, "GrossRechts", true, 30, ImageRun(8, 39)},
        {3, "GrossLinks", true, 30, ImageRun(40, 71)},
        {4, "MittelLinks", true, 30, ImageRun(136, 167)},
        {5, "MittelRechts", true, 30, ImageRun(168, 199)},
        {6, "KleinLinks", true, 30, ImageRun(72, 103)},
        {7, "KleinRechts", true, 30, ImageRun(104, 135)},
        {8, "GanzKleinLinks", true, 30, ImageRun(200, 231)},
        {9, "GanzKleinRechts", true, 30, ImageRun(232, 263)},
        {10, "Bubble1", true, 300, {267}},
        {11, "Bubble2", true, 300, {268}},
        {12, "Bubble3", true, 300, {269, 270}},
        {13, "Bubble4", true, 300, {270, 271, 272, 271}},
        {14, "Bubble5", true, 300, {272, 273, 274, 275, 274, 273}},
        {15, "Bubble6", true, 300, {274, 275, 276, 277, 276, 275}},
        {16, "Bubble7", true, 300, {276, 277, 278, 279, 278, 277}},
        {17, "Bubble8", true, 300, {278, 279, 280, 279}},
        {54, "UBoot", true, 40, ImageRun(342, 352)},
        {55, "TGrossRechts", false, 60, ImageRun(353, 362)},
        {56, "TGrossLinks", false, 60, ImageRun(363, 372)},
        {57, "TMittelLinks", false, 60, ImageRun(373, 382)},
        {58, "TMittelRechts", false, 60, ImageRun(383, 392)},
        {59, "TKleinLinks", false, 60, ImageRun(393, 402)},
        {60, "TKleinRechts", false, 60, ImageRun(403, 412)},
        {61, "TGanzKleinLinks", false, 60, ImageRun(413, 422)},
        {62, "TGanzKleinRechts", false, 60, ImageRun(423, 432)},
    };
    for (const Row& row : rows) {
        const TGKAnimation& animation = animations.Items(row.index);
        EXPECT_EQ(animation.Name, row.name) << row.index;
        EXPECT_EQ(animation.Loop, row.loop) << row.index;
        EXPECT_EQ(animation.SequenceDelay(0), row.delay) << row.index;
        EXPECT_EQ(FramesOf(animation), row.frames) << row.index;
    }
    // Every animation carries the same sequence in all 32 directions.
    for (int32_t a = 0; a < 86; ++a)
        for (int d = 0; d < 32; ++d) {
            ASSERT_TRUE(animations.Items(a).HasSequence(d)) << a << " direction " << d;
            EXPECT_EQ(FramesOf(animations.Items(a), d), FramesOf(animations.Items(a))) << a;
            EXPECT_EQ(animations.Items(a).SequenceDelay(d), animations.Items(a).SequenceDelay(0))
                << a;
        }
}

TEST(AnimationCatalogue, TheGlyphRunsAreOneImageEachCountedFromTheirFirst) {
    const TGKAnimations animations = Catalogue();
    const std::pair<int32_t, int32_t> firstAndImage[] = {{18, 282}, {63, 318}};
    const int32_t lengths[] = {36, 23};
    for (int run = 0; run < 2; ++run)
        for (int32_t i = 0; i < lengths[run]; ++i) {
            const TGKAnimation& glyph = animations.Items(firstAndImage[run].first + i);
            EXPECT_EQ(glyph.Name, "");
            EXPECT_TRUE(glyph.Loop);
            EXPECT_EQ(glyph.SequenceDelay(0), 0);
            EXPECT_EQ(FramesOf(glyph), std::vector<int32_t>{firstAndImage[run].second + i});
        }
    EXPECT_EQ(FramesOf(animations.Items(53)), std::vector<int32_t>{317}); // "Z"
    EXPECT_EQ(FramesOf(animations.Items(77)), std::vector<int32_t>{332}); // the minus sign
    EXPECT_EQ(FramesOf(animations.Items(85)), std::vector<int32_t>{340});
    EXPECT_EQ(anim::Minus, 77);
    EXPECT_EQ(anim::Count, 86);
}

TEST(AnimationCatalogue, EveryImageButTheListedOnesBelongsToAnAnimation) {
    const TGKAnimations animations = Catalogue();
    std::set<int32_t> unused;
    for (int32_t i = 0; i < 433; ++i) unused.insert(i);
    for (int32_t a = 0; a < animations.Count(); ++a)
        for (int32_t image : FramesOf(animations.Items(a))) unused.erase(image);
    EXPECT_EQ(unused, (std::set<int32_t>{0, 1, 264, 265, 266, 281, 341}));
}

// --- the catalogue at work on the game's images --------------------------------------------

class SceneSetup : public ::testing::Test {
  protected:
    // A sprite of the given animation, outside any list so the game's rules leave it alone.
    std::unique_ptr<TGKSimpleSprite> sprite(int32_t animation) {
        return std::make_unique<TGKSimpleSprite>(&world.form->GKSpriteMgr, 0, 0, 0, 0, animation);
    }
    static int32_t ShownImage(const TGKSprite& s, const TGKAnimations& animations) {
        return animations.Items(s.Animation).FrameImage(s.Sequence, s.Frame);
    }
    GameWorld world;
};

TEST_F(SceneSetup, TheCrosshairShowsImageTwoForTwoFramesAtItsWrap) {
    auto cursor = sprite(anim::AimCursor);
    const TGKAnimations& animations = world.form->GKSpriteMgr.Animations;
    std::vector<int32_t> shown{ShownImage(*cursor, animations)};
    for (uint32_t tick = 10000; tick < 10000 + 10 * 200; tick += 200) {
        cursor->Animate(tick);
        shown.push_back(ShownImage(*cursor, animations));
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{2, 3, 4, 5, 6, 5, 4, 3, 2, 2, 3}));
    EXPECT_EQ(cursor->Width, 32);
}

TEST_F(SceneSetup, HitAnimationsStopOnTheirTenthFrameAndSwimmersWrap) {
    TGKSpriteMgr& manager = world.form->GKSpriteMgr;
    int ends = 0;
    manager.OnAnimationEnd = [&](TGKSprite*) { ++ends; };
    for (int32_t hit = anim::FirstHit; hit <= anim::LastHit; ++hit) {
        auto s = sprite(hit);
        for (uint32_t tick = 1000; tick < 1000 + 10 * 60; tick += 60) s->Animate(tick);
        EXPECT_EQ(s->Frame, 9) << hit;
        EXPECT_EQ(ShownImage(*s, manager.Animations), 353 + 10 * (hit - anim::FirstHit) + 9) << hit;
    }
    EXPECT_EQ(ends, 8) << "one end per hit animation, on its tenth step";

    auto swimmer = sprite(anim::GrossRechts);
    swimmer->Frame = 31;
    swimmer->Animate(1000);
    EXPECT_EQ(swimmer->Frame, 0);
    EXPECT_EQ(ShownImage(*swimmer, manager.Animations), 8);
    EXPECT_EQ(swimmer->Width, 92);
    EXPECT_EQ(swimmer->Height, 35);
    EXPECT_EQ(ends, 8);
}

TEST_F(SceneSetup, BuildsTheCatalogueOnceAndKeepsTheLibraryPaletteAsTheGamePalette) {
    GameWorld before(false);
    EXPECT_EQ(before.form->GKSpriteMgr.Animations.Count(), 0);
    EXPECT_EQ(before.form->FGamePalette, TPalette{});

    EXPECT_EQ(world.form->GKSpriteMgr.Animations.Count(), 86);
    world.form->GKScreen.Initialize(); // a second activation changes nothing
    EXPECT_EQ(world.form->GKSpriteMgr.Animations.Count(), 86);

    const TPalette& library = world.form->MainImageLib.Images().Palette;
    const TPalette& game = world.form->FGamePalette;
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(game[i].peRed, library[i].peRed) << i;
        EXPECT_EQ(game[i].peGreen, library[i].peGreen) << i;
        EXPECT_EQ(game[i].peBlue, library[i].peBlue) << i;
    }
    EXPECT_EQ(game[0], (TPaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(game, world.form->GKScreen.HardwarePalette());
    EXPECT_EQ(world.form->GKScreen.ImageSurfaceCount(), 433);
}

TEST_F(SceneSetup, TheFourLayersArePreparedAgainUnderTheGamePalette) {
    TGKBackground& background = world.form->GKBackground;
    ASSERT_EQ(background.Images.Count(), 4);
    struct Stored {
        int width, height;
        uint16_t regionWidth, regionHeight, y, step;
        bool transparent;
    };
    const Stored layers[] = {
        {800, 480, 800, 480, 0, 0, false},
        {1008, 300, 1280, 300, 103, 0, true},
        {1278, 177, 1280, 177, 271, 1, true},
        {4000, 130, 4000, 130, 350, 1, true},
    };
    const TPalette& game = world.form->FGamePalette;
    for (int i = 0; i < 4; ++i) {
        TGKBackgroundImageItem& layer = background.Images.Items(i);
        const Stored& stored = layers[i];
        ASSERT_TRUE(layer.Image && layer.Surface) << i;
        EXPECT_EQ(layer.Image->Width(), stored.width) << i;
        EXPECT_EQ(layer.Image->Height(), stored.height) << i;
        EXPECT_EQ(layer.Scrollregion.Width(), stored.regionWidth) << i;
        EXPECT_EQ(layer.Scrollregion.Height(), stored.regionHeight) << i;
        EXPECT_EQ(layer.Scrollregion.Y, stored.y) << i;
        EXPECT_EQ(layer.Scrollregion.Left(), 0) << i;
        EXPECT_EQ(layer.Scrollregion.X, 0) << i;
        EXPECT_EQ(layer.Step, stored.step) << i;
        EXPECT_EQ(layer.Transparent, stored.transparent) << i;
        EXPECT_FALSE(layer.Autoscroll) << i;
        EXPECT_FALSE(layer.Stretch) << i;
        EXPECT_EQ(layer.Direction, Scrollleft) << i;
        EXPECT_EQ(layer.Position, 0) << i;
        ASSERT_EQ(layer.Surface->Width(), stored.width) << i;
        ASSERT_EQ(layer.Surface->Height(), stored.height) << i;

        // Each pixel holds a game palette entry nearest to its picture colour; black is 0.
        const auto distance = [](const TPaletteEntry& a, const TPaletteEntry& b) {
            const int dr = a.peRed - b.peRed, dg = a.peGreen - b.peGreen, db = a.peBlue - b.peBlue;
            return dr * dr + dg * dg + db * db;
        };
        int nearest[256];
        for (int p = 0; p < 256; ++p) {
            nearest[p] = INT32_MAX;
            for (const TPaletteEntry& entry : game)
                nearest[p] = std::min(nearest[p], distance(entry, layer.Image->Palette()[p]));
        }
        int mismatches = 0;
        for (int y = 0; y < stored.height; ++y)
            for (int x = 0; x < stored.width; ++x) {
                const uint8_t p = layer.Image->Pixel(x, y);
                const TPaletteEntry& want = layer.Image->Palette()[p];
                const uint8_t got = layer.Surface->Row(y)[x];
                const bool black = want.peRed == 0 && want.peGreen == 0 && want.peBlue == 0;
                if (black ? got != 0 : distance(game[got], want) != nearest[p]) ++mismatches;
            }
        EXPECT_EQ(mismatches, 0) << "layer " << i;
    }
}
