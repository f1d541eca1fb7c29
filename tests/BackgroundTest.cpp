// The layered background: a layer's picture made into display-palette indices, and how a layer
// advances, shrinks its region, wraps round and is clipped when drawn.
#include "assets/Background.h"
#include "assets/Bitmap.h"
#include "engine/GKScreen.h"
#include "engine/HeadlessBackend.h"
#include "support/SpriteStage.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using testing_support::GreyRamp;

namespace {

constexpr uint8_t kUntouched = 254;

// Column c of every test picture shows grey 1 + c mod 251: never black, never kUntouched.
uint8_t ColumnColour(int column) {
    return static_cast<uint8_t>(1 + column % 251);
}

TBitmap Picture(int width, int height, const TPalette& palette,
                const std::function<uint8_t(int x, int y)>& pixel) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = pixel(x, y);
    TBitmap bitmap;
    bitmap.LoadFromBitmapFile(EncodeBitmapFile(width, height, palette, pixels));
    return bitmap;
}

class Layers : public ::testing::Test {
  protected:
    Layers() {
        screen.SetPalette(GreyRamp());
        background.GKScreen = &screen;
    }

    // A layer as the game stores them: no auto-scroll, no stretching, scrolling left.
    TGKBackgroundImageItem& addLayer(int width, int height, uint16_t regionWidth,
                                     uint16_t regionHeight, uint16_t y, uint16_t step,
                                     bool transparent = false) {
        TGKBackgroundImageItem& layer = background.Images.Add();
        layer.Image =
            Picture(width, height, GreyRamp(), [](int x, int) { return ColumnColour(x); });
        layer.Autoscroll = false;
        layer.Stretch = false;
        layer.Step = step;
        layer.Transparent = transparent;
        layer.Scrollregion.SetWidth(regionWidth);
        layer.Scrollregion.SetHeight(regionHeight);
        layer.Scrollregion.Y = y;
        return layer;
    }

    // The colour each screen column of row y shows, -1 where nothing was drawn.
    std::vector<int> shownColours(int y) {
        std::vector<int> columns;
        const uint8_t* row = screen.BackSurface().Row(y);
        for (int x = 0; x < 640; ++x) columns.push_back(row[x] == kUntouched ? -1 : row[x]);
        return columns;
    }

    engine::HeadlessBackend backend;
    TGKScreen screen{backend};
    TGKBackground background;
};

std::vector<int> Colours(const std::vector<int>& pictureColumns) {
    std::vector<int> colours;
    for (int c : pictureColumns) colours.push_back(c < 0 ? -1 : ColumnColour(c));
    return colours;
}

} // namespace

TEST_F(Layers, EachScreenColumnShowsThePictureColumnAfterThePositionWrappingRound) {
    struct Case {
        const char* what;
        int pictureWidth;
        uint16_t regionWidth, step;
        int32_t positionBefore, positionAfter;
    };
    const Case cases[] = {
        {"backdrop at view 0", 800, 800, 0, 0, 0},
        {"mountains at view 3360", 1008, 1280, 0, 365, 365},
        {"hills at view 0: column 1 at screen column 0", 1278, 1280, 1, 0, 1},
        {"hills at view 3360: columns 636 ... 1275", 1278, 1280, 1, 635, 636},
        {"ground at view 3360: the wrap shows column 0 at 639", 4000, 4000, 1, 3360, 3361},
        {"ground at view 0", 4000, 4000, 1, 0, 1},
    };
    for (const Case& c : cases) {
        TGKBackgroundImageItem& layer = addLayer(c.pictureWidth, 3, c.regionWidth, 3, 200, c.step);
        background.Prepare();
        screen.BackSurface().Erase(kUntouched);
        layer.Position = c.positionBefore;
        layer.DrawLayer();
        EXPECT_EQ(layer.Position, c.positionAfter) << c.what;
        std::vector<int> expected;
        for (int x = 0; x < 640; ++x) {
            const int column = c.positionAfter + x;
            expected.push_back(column < c.pictureWidth ? column : column - c.pictureWidth);
        }
        EXPECT_EQ(shownColours(201), Colours(expected)) << c.what;
        EXPECT_EQ(shownColours(199), std::vector<int>(640, -1)) << c.what;
        EXPECT_EQ(shownColours(203), std::vector<int>(640, -1)) << c.what;
    }
}

TEST_F(Layers, PositionsWrapLeftToLeftPlusStepAndRightToTheLastColumn) {
    TGKBackgroundImageItem& layer = addLayer(800, 1, 800, 1, 0, 1);
    background.Prepare();
    std::vector<int32_t> seen;
    layer.Position = 797;
    for (int i = 0; i < 3; ++i) {
        layer.DrawLayer();
        seen.push_back(layer.Position);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{798, 799, 1}));

    layer.Direction = Scrollright;
    layer.Position = 2;
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        layer.DrawLayer();
        seen.push_back(layer.Position);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 0, 799}));

    layer.Direction = Scrollleft;
    layer.Step = 3;
    layer.Position = 797;
    layer.DrawLayer();
    EXPECT_EQ(layer.Position, 3);
}

TEST_F(Layers, TheWrapCopySitsRightAfterTheFirstAndIsEmptyAtPositionZero) {
    TGKBackgroundImageItem& layer = addLayer(300, 1, 300, 1, 10, 0);
    layer.Scrollregion.X = 100;
    background.Prepare();
    auto expectRow = [&](int32_t position, const std::vector<int>& pictureColumnsFrom100) {
        screen.BackSurface().Erase(kUntouched);
        layer.Position = position;
        layer.DrawLayer();
        std::vector<int> expected(640, -1);
        for (size_t i = 0; i < pictureColumnsFrom100.size(); ++i)
            expected[100 + i] = pictureColumnsFrom100[i];
        EXPECT_EQ(shownColours(10), Colours(expected)) << "position " << position;
    };
    std::vector<int> whole;
    for (int c = 0; c < 300; ++c) whole.push_back(c);
    expectRow(0, whole); // the second copy has zero width: nothing right of column 399

    std::vector<int> wrapped;
    for (int c = 100; c < 300; ++c) wrapped.push_back(c);
    for (int c = 0; c < 100; ++c) wrapped.push_back(c);
    expectRow(100, wrapped);
}

TEST_F(Layers, ARegionWiderThanItsPictureShrinksOnTheFirstDraw) {
    TGKBackgroundImageItem& mountains = addLayer(1008, 2, 1280, 300, 103, 0, true);
    background.Prepare();
    screen.BackSurface().Erase(kUntouched);
    mountains.Position = 1007;
    mountains.DrawLayer();
    EXPECT_EQ(mountains.Scrollregion.Width(), 1008);
    EXPECT_EQ(mountains.Scrollregion.Height(), 2);
    // Column 1007 at the left edge and the picture starting again right after it.
    EXPECT_EQ(shownColours(103)[0], ColumnColour(1007));
    EXPECT_EQ(shownColours(103)[1], ColumnColour(0));
    EXPECT_EQ(shownColours(104)[639], ColumnColour(638));
    EXPECT_EQ(shownColours(105), std::vector<int>(640, -1));

    // A region starting beyond the picture shrinks to nothing instead of wrapping round.
    TGKBackgroundImageItem& odd = addLayer(50, 1, 100, 1, 0, 1);
    background.Prepare();
    odd.Scrollregion.SetLeft(60);
    odd.DrawLayer();
    EXPECT_EQ(odd.Scrollregion.Width(), 0);
}

TEST_F(Layers, ATransparentLayerShowsWhatLiesBehindItsBlack) {
    for (bool transparent : {true, false}) {
        TGKBackgroundImageItem& layer = background.Images.Add();
        layer.Autoscroll = layer.Stretch = false;
        layer.Step = 0;
        layer.Transparent = transparent;
        layer.Scrollregion.SetWidth(640);
        layer.Scrollregion.SetHeight(1);
        layer.Image = Picture(640, 1, GreyRamp(),
                              [](int x, int) { return static_cast<uint8_t>(x == 5 ? 0 : 77); });
        background.Prepare();
        screen.BackSurface().Erase(kUntouched);
        layer.DrawLayer();
        EXPECT_EQ(screen.BackSurface().Row(0)[5], transparent ? kUntouched : 0) << transparent;
        EXPECT_EQ(screen.BackSurface().Row(0)[6], 77);
    }
}

TEST_F(Layers, CreateSurfaceTakesTheNearestDisplayColourBlackBecomingZero) {
    TPalette display = GreyRamp();
    display[200] = display[201] = {10, 200, 30, 0};
    screen.SetPalette(display);
    TPalette picture = GreyRamp();
    picture[1] = {10, 200, 30, 0}; // exactly entry 200 (and 201)
    picture[2] = {12, 198, 33, 0}; // nearest is entry 200
    picture[3] = {128, 128, 128, 0};
    picture[4] = {0, 0, 0, 0}; // a second black
    picture[5] = {250, 251, 249, 0};
    TGKBackgroundImageItem& layer = background.Images.Add();
    layer.Stretch = false;
    layer.Image = Picture(6, 2, picture, [](int x, int) { return static_cast<uint8_t>(x); });
    layer.Position = 42;
    background.Prepare();
    EXPECT_EQ(layer.Position, 0);
    ASSERT_TRUE(layer.Surface);
    EXPECT_EQ(layer.Surface->Width(), 6);
    EXPECT_EQ(layer.Surface->Height(), 2);
    EXPECT_EQ(layer.Surface->ColorKey(), 0);
    const uint8_t* row = layer.Surface->Row(1);
    EXPECT_EQ(std::vector<int>(row, row + 6), (std::vector<int>{0, 200, 200, 128, 0, 250}));

    // Prepared again under another palette: the same surface, every pixel matched anew.
    const TGKSurface* first = layer.Surface.get();
    display[200] = {0, 0, 255, 0};
    screen.SetPalette(display);
    background.Prepare();
    EXPECT_EQ(layer.Surface.get(), first);
    row = layer.Surface->Row(1);
    EXPECT_EQ(std::vector<int>(row, row + 6), (std::vector<int>{0, 201, 201, 128, 0, 250}));

    layer.Stretch = true;
    background.Prepare();
    EXPECT_EQ(layer.Surface->Width(), 640);
    EXPECT_EQ(layer.Surface->Height(), 480);
}

TEST_F(Layers, OnlyLayersWithAScreenAreDrawnAndDrawAllTakesTheAutoscrollOnes) {
    TGKBackgroundImageItem& still = addLayer(640, 1, 640, 1, 0, 1);
    TGKBackgroundImageItem& moving = addLayer(640, 1, 640, 1, 1, 1);
    moving.Autoscroll = true;
    moving.Position = 9;
    moving.DrawLayer(); // not prepared: no screen yet
    EXPECT_EQ(moving.Position, 9);

    background.Prepare();
    screen.BackSurface().Erase(kUntouched);
    background.DrawAll();
    EXPECT_EQ(still.Position, 0);
    EXPECT_EQ(moving.Position, 1);
    EXPECT_EQ(shownColours(0)[0], -1);
    EXPECT_EQ(shownColours(1)[0], ColumnColour(1));

    background.GKScreen = nullptr;
    background.DrawAll();
    EXPECT_EQ(moving.Position, 1);
}
