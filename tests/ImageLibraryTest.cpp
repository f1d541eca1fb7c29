// The image library: its "IL10" stream, the library component, the game's embedded library,
// and the display's side of it (one keyed surface per image, clipped drawing).
#include "assets/GKILib.h"
#include "assets/Resources.h"
#include "assets/StreamIO.h"
#include "engine/GKScreen.h"
#include "engine/HeadlessBackend.h"
#include "support/ByteStreams.h"
#include "support/ErrorText.h"
#include "support/GameFixture.h"
#include "support/SpriteStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// A 3 x 2 image "ab" (rows padded to 4 bytes) and a 4 x 1 image with an 11-character name.
TGKImages TwoImages() {
    TGKImages images;
    images.Palette = GreyRamp(1);
    images.Reserved = 0x01020304;
    images.Add(PatternImage(
        3, 2, [](int x, int y) { return static_cast<uint8_t>(1 + x + 3 * y); }, "ab"));
    images.Add(PatternImage(
        4, 1, [](int x, int) { return static_cast<uint8_t>(200 + x); }, "elevenchars"));
    return images;
}

// Offsets in the stream of TwoImages().
constexpr size_t kFirstRecord = 1036;
// The stream header takes 4 bytes of magic, 4 of count, 4 reserved and 256 * 4 of palette, 1036 in
// all. A record has 20 bytes (width 4, height 4, name length 1, name 11) before its rows. Two
// padded rows of 4 make the 8 here, so the second record begins at 1064 and the stream ends at
// 1064 + 20 + 4 = 1088.
constexpr size_t kSecondRecord = kFirstRecord + 20 + 8;

uint8_t Pixel(const TGKSurface& surface, int x, int y) {
    return surface.Row(y)[x];
}

} // namespace

// --- the stream ----------------------------------------------------------------------------

TEST(ImageStream, SaveWritesTheFormatByteForByte) {
    Bytes expected;
    expected.text("IL10").i32(2).i32(0x01020304);
    for (int k = 0; k < 256; ++k) expected.u8(k).u8(k).u8(k).u8(1);
    // The name field takes 12 bytes whatever the name: here a length byte, 2 characters and 9
    // zeros; for the second image a length byte and 11 characters, with no terminator.
    expected.i32(3).i32(2).u8(2).text("ab").zeros(9);
    expected.u8(1).u8(2).u8(3).u8(0).u8(4).u8(5).u8(6).u8(0);
    expected.i32(4).i32(1).u8(11).text("elevenchars");
    expected.u8(200).u8(201).u8(202).u8(203);
    EXPECT_EQ(Saved(TwoImages()), expected.data);
}

TEST(ImageStream, ReadingBackGivesTheSameHeaderNamesSizesAndRows) {
    const TGKImages original = TwoImages();
    const std::string bytes = Saved(original);
    // The extra bytes reveal a loader that reads past the last row: the position after loading
    // must be 1088, with "tail" still unread.
    std::istringstream in(bytes + "tail");
    TGKImages copy;
    copy.LoadFromStream(in);
    EXPECT_EQ(static_cast<std::streamoff>(in.tellg()), static_cast<std::streamoff>(bytes.size()))
        << "reads exactly one library";
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Palette, original.Palette);
    EXPECT_EQ(copy.Reserved, original.Reserved);
    EXPECT_EQ(std::string(copy.Magic, 4), "IL10");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(copy.GetImageHeader(i).Width, original.GetImageHeader(i).Width);
        EXPECT_EQ(copy.GetImageHeader(i).Height, original.GetImageHeader(i).Height);
        EXPECT_EQ(copy.GetImageHeader(i).Name, original.GetImageHeader(i).Name);
        EXPECT_EQ(copy.GetImageHeader(i).Bits, original.GetImageHeader(i).Bits);
    }
    EXPECT_EQ(Saved(copy), bytes);
}

TEST(ImageStream, TheMagicIgnoresLetterCaseButNotItsDigits) {
    for (const char* magic : {"il10", "Il10", "iL10"}) {
        std::string bytes = Saved(TwoImages());
        std::memcpy(bytes.data(), magic, 4);
        TGKImages images;
        EXPECT_EQ(ErrorText([&] { Load(images, bytes); }), "no error") << magic;
        EXPECT_EQ(images.Count(), 2) << magic;
    }
    // The last character is a capital letter O, which must not pass for the digit 0.
    for (char fourth : std::string("123456789O")) {
        std::string bytes = Saved(TwoImages());
        bytes[3] = fourth;
        // Starts with two images, so the count of 0 below shows that a refused magic also empties
        // the object, not merely that nothing was added.
        TGKImages images = TwoImages();
        EXPECT_EQ(ErrorText([&] { Load(images, bytes); }), "Not a valid Image Library File")
            << fourth;
        EXPECT_EQ(images.Count(), 0);
    }
}

TEST(ImageStream, ANameIsReadByItsLengthByteAlone) {
    std::string bytes = Saved(TwoImages());
    // Offset 11 skips width and height (8 bytes), the length byte and "ab"; the nine bytes written
    // fill the remainder of the field. A reader that took the name up to a zero would return
    // "abXYZXYZXYZ".
    std::memcpy(&bytes[kFirstRecord + 11], "XYZXYZXYZ", 9); // the tail after "ab"
    bytes[kSecondRecord + 8] = 0;                           // an empty name over "elevenchars"
    TGKImages images;
    Load(images, bytes);
    EXPECT_EQ(images.GetImageHeader(0).Name, "ab");
    EXPECT_EQ(images.GetImageHeader(1).Name, "");
    // Written back, the name tails are zeros again.
    EXPECT_EQ(Saved(images).substr(kFirstRecord + 8, 12), std::string("\x02"
                                                                      "ab",
                                                                      3) +
                                                              std::string(9, '\0'));
}

TEST(ImageStream, RowsArePaddedToAMultipleOfFourBytes) {
    const std::pair<int32_t, int32_t> widths[] = {{0, 0},   {1, 4},   {3, 4},   {4, 4},
                                                  {10, 12}, {15, 16}, {92, 92}, {93, 96}};
    for (const auto& [width, rowBytes] : widths) EXPECT_EQ(RowBytes(width), rowBytes) << width;
    TGKImages images;
    // Two rows of 15 pixels take 16 bytes each, 32 together, and a row of 92 needs no padding.
    // With the record headers the stream is 1036 + 52 + 112 = 1200 bytes.
    images.Add(SolidImage(15, 2, 9));
    images.Add(SolidImage(92, 1, 9));
    EXPECT_EQ(images.GetImageHeader(0).Bits.size(), 32u);
    EXPECT_EQ(Saved(images).size(), 1036u + (20 + 32) + (20 + 92));
    // An image handed in with short or long pixel data is stored with exactly its rows.
    TImgHdr shortRows = SolidImage(5, 3, 1);
    // A 5-pixel row takes 8 bytes, so three rows need 24. The stored size has to follow from width
    // and height, not from the 7 bytes handed in.
    shortRows.Bits.resize(7);
    images.Add(shortRows);
    EXPECT_EQ(images.GetImageHeader(2).Bits.size(), 24u);
}

TEST(ImageStream, AStreamThatEndsEarlyRaisesTheReadErrorAndLeavesNoImages) {
    const std::string bytes = Saved(TwoImages());
    // The cuts fall before the first byte, inside the magic, one byte short of the full header,
    // inside the first name field, between the second record's header and its pixels, and one byte
    // short of the end. Length 3 shows that a short magic is a read error, not a wrong-magic
    // error.
    for (size_t length : {size_t{0}, size_t{3}, size_t{1035}, kFirstRecord + 10, kSecondRecord + 20,
                          bytes.size() - 1}) {
        TGKImages images = TwoImages();
        EXPECT_EQ(ErrorText([&] { Load(images, bytes.substr(0, length)); }), "Stream read error")
            << length;
        EXPECT_EQ(images.Count(), 0) << length;
    }
}

TEST(ImageStream, DamagedHeadersAreRefusedBeforeAnythingIsAllocated) {
    struct Case {
        size_t at;
        int32_t value;
        const char* message;
    };
    // Offset 4 is the image count, and a record begins with width, then height. Negative and
    // extreme values get the allocation message, while plausible ones go on until the stream runs
    // out. Width 3 with height 1 << 20 asks for 4 * 1048576 bytes; height 2 in the second record
    // asks for 8 bytes where 4 remain.
    const Case cases[] = {
        {4, -1, "TGKImage: GemMem Failed for FImages"},
        {4, INT32_MIN, "TGKImage: GemMem Failed for FImages"},
        {4, INT32_MAX, "TGKImage: GemMem Failed for FImages"},
        {4, 3, "Stream read error"}, // one record more than the stream holds
        {kFirstRecord, -1, "TGKImage: GemMem Failed for ImgHdr.Bits"},
        {kFirstRecord + 4, -7, "TGKImage: GemMem Failed for ImgHdr.Bits"},
        {kFirstRecord, INT32_MAX, "TGKImage: GemMem Failed for ImgHdr.Bits"},
        {kFirstRecord + 4, 1 << 20, "Stream read error"}, // 4 MiB of rows that are not there
        {kSecondRecord + 4, 2, "Stream read error"},
    };
    for (const Case& c : cases) {
        std::string bytes = Saved(TwoImages());
        Patch32(bytes, c.at, c.value);
        TGKImages images = TwoImages();
        EXPECT_EQ(ErrorText([&] { Load(images, bytes); }), c.message) << c.at << " = " << c.value;
        EXPECT_EQ(images.Count(), 0);
    }
}

TEST(ImageStream, AnEmptyLibraryIsAValidStream) {
    TGKImages images = TwoImages();
    images.Clear();
    EXPECT_EQ(images.Palette, GreyRamp(1)) << "Clear keeps the header";
    const std::string bytes = Saved(images);
    EXPECT_EQ(bytes.size(), 1036u);
    // Loading zero records must replace the two images already held, not add to them.
    TGKImages loaded = TwoImages();
    Load(loaded, bytes);
    EXPECT_EQ(loaded.Count(), 0);
}

TEST(ImageStream, AssignCopiesHeaderImagesAndPixels) {
    const TGKImages source = TwoImages();
    TGKImages copy;
    copy.Assign(source);
    EXPECT_EQ(Saved(copy), Saved(source));
    // Source and target are the same object here, so clearing the target before copying would lose
    // the images.
    copy.Assign(copy);
    EXPECT_EQ(copy.Count(), 2) << "assigning to itself keeps the images";
    copy.Assign(TGKImages{});
    EXPECT_EQ(copy.Count(), 0);
}

TEST(ImageLibrary, LoadFromFileKeepsTheFileNameForReload) {
    testing_support::TempDir folder;
    const std::string file = (folder.path() / "lib.il10").string();
    // The stream is a temporary destroyed at the end of this statement, so the file is flushed and
    // closed before the library opens it.
    std::ofstream(file, std::ios::binary) << Saved(TwoImages());

    TGKImageLib library;
    EXPECT_EQ(ErrorText([&] { library.Reload(); }), "LoadFromFile must be called first");
    library.LoadFromFile(file);
    EXPECT_EQ(library.FileName(), file);
    EXPECT_EQ(library.Count(), 2);
    library.Images().Clear();
    library.Reload();
    EXPECT_EQ(library.Count(), 2);

    // A path that cannot be opened fails before anything is cleared.
    EXPECT_EQ(ErrorText([&] { library.LoadFromFile(file + ".missing"); }),
              "Cannot open file \"" + file + ".missing\"");
    EXPECT_EQ(library.FileName(), "") << "cleared before the load";
    EXPECT_EQ(library.Count(), 2) << "the images loaded before stay";
    EXPECT_EQ(library.Images().GetImageHeader(1).Name, "elevenchars");
    TGKImages images;
    images.Assign(TwoImages());
    // A directory may fail on opening or on the first read, depending on the platform, so any
    // error text is accepted. The images already held have to stay in both cases.
    EXPECT_NE(ErrorText([&] { images.LoadFromFile(folder.path().string()); }), "no error");
    EXPECT_EQ(images.Count(), 2);
}

// --- drawing through the library and the display -----------------------------------------

TEST(ImageLibrary, DrawPaintsEveryPixelInTheCanvasColoursAndNothingPastTheEnd) {
    TGKImageLib library;
    library.Images().Palette = GreyRamp();
    library.Images().Palette[0] = {255, 255, 255, 0}; // entry 0 is drawn black whatever it says
    library.Images().Palette[9] = {40, 40, 40, 0};
    library.Images().Add(
        PatternImage(2, 1, [](int x, int) { return static_cast<uint8_t>(x == 0 ? 0 : 9); }));
    TPalette canvasPalette;
    canvasPalette.fill({255, 0, 255, 0});
    // Image colour (40, 40, 40) has no exact match in the canvas palette; the closest entry is 4
    // at (41, 39, 40). Index 0 must match the exact black at entry 3, not the near black at entry
    // 0. Using its stored white instead would end on one of the magenta entries.
    canvasPalette[0] = {10, 10, 10, 0};
    canvasPalette[3] = {0, 0, 0, 0};
    canvasPalette[4] = {41, 39, 40, 0};
    TGKSurface canvas(8, 8);
    canvas.Erase(7);

    // The library holds one image, so 1 is the first index past the end; it and -1 must be ignored
    // without an error.
    library.Draw(canvas, canvasPalette, 0, 0, 1);
    library.Draw(canvas, canvasPalette, 0, 0, -1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(Pixel(canvas, x, y), 7);

    // The 2 x 1 image fills the last two pixels of the bottom row. Its index 0 is painted too:
    // this kind of drawing has no transparency.
    library.Draw(canvas, canvasPalette, 6, 7, 0);
    EXPECT_EQ(Pixel(canvas, 6, 7), 3);
    EXPECT_EQ(Pixel(canvas, 7, 7), 4);
}

class Display : public ::testing::Test {
  protected:
    Display() {
        library.Images().Palette = GreyRamp(1);
        // A 10 x 3 image whose pixel is its column + 1, with a transparent column 4.
        library.Images().Add(PatternImage(
            10, 3, [](int x, int) { return static_cast<uint8_t>(x == 4 ? 0 : x + 1); }));
        library.Images().Add(SolidImage(3, 5, 0));
    }
    engine::HeadlessBackend backend;
    TGKScreen screen{backend};
    TGKImageLib library;
};

TEST_F(Display, SetImageLibraryMakesOneKeyedSurfacePerImageAndCanSetThePalette) {
    EXPECT_EQ(ErrorText([&] { screen.ImageSurface(0); }),
              "A library must be set with SetImageLibrary");
    // With false the surfaces are made but the display is left without a palette; the later call
    // with true sets both the hardware palette and CurrentPalette.
    screen.SetImageLibrary(&library, false);
    EXPECT_FALSE(screen.HasPalette());
    ASSERT_EQ(screen.ImageSurfaceCount(), 2);
    const TGKSurface& first = screen.ImageSurface(0);
    EXPECT_EQ(first.Width(), 10);
    EXPECT_EQ(first.Height(), 3);
    EXPECT_EQ(first.ColorKey(), 0);
    EXPECT_EQ(Pixel(first, 9, 2), 10);
    EXPECT_EQ(Pixel(first, 4, 1), 0);
    EXPECT_EQ(screen.ImageSurface(1).Width(), 3);

    screen.SetImageLibrary(&library, true);
    EXPECT_EQ(screen.HardwarePalette(), GreyRamp(0)) << "the library colours, flags 0";
    EXPECT_EQ(screen.CurrentPalette, GreyRamp(0));

    TGKImageLib empty;
    // An empty library brings the screen back to how it was before the first call: no surfaces,
    // and the same error when one is asked for.
    screen.SetImageLibrary(&empty, true);
    EXPECT_EQ(screen.ImageSurfaceCount(), 0) << "the old surfaces are released";
    EXPECT_EQ(ErrorText([&] { screen.ImageSurface(0); }),
              "A library must be set with SetImageLibrary");
}

TEST_F(Display, DrawIsClippedOnAllFourSides) {
    screen.SetImageLibrary(&library, true);
    TGKSurface& back = screen.BackSurface();
    const TGKSurface& image = screen.ImageSurface(0);
    struct Case {
        int x, y;
        int firstColumn, lastColumn; // image columns expected on screen, -1 for none
        int screenX;                 // where the first of them lands
    };
    // At x = -5 columns 5 to 9 land on 0 to 4; at 635 columns 0 to 4 land on 635 to 639. At y = -2
    // only image row 2 remains, on screen row 0; at 478 rows 0 and 1 remain. At x = -10 the image
    // ends at column -1, and at 640 it begins one past the right edge.
    const Case cases[] = {
        {-5, 100, 5, 9, 0},    // columns 5 onwards at the left edge
        {635, 100, 0, 4, 635}, // only the first five columns
        {300, -2, 0, 9, 300},  // only the bottom row
        {300, 478, 0, 9, 300}, // only the top two rows
        {-10, 100, -1, -1, 0}, // wholly outside
        {640, 100, -1, -1, 0},
    };
    for (const Case& c : cases) {
        // The image's pixels run from 0 to 10, so counting those that differ from 200 counts what
        // was drawn, column 4 included because transparency is off.
        back.Erase(200);
        back.Draw(c.x, c.y, image, false);
        int drawn = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) drawn += Pixel(back, x, y) != 200;
        if (c.firstColumn < 0) {
            EXPECT_EQ(drawn, 0) << c.x << "," << c.y;
            continue;
        }
        // For y = -2 this gives top 0 and bottom 1, so 10 * 1 pixels are expected; for y = 478 it
        // gives 478 and 480, so 10 * 2.
        const int top = std::max(c.y, 0), bottom = std::min(c.y + 3, 480);
        EXPECT_EQ(drawn, (c.lastColumn - c.firstColumn + 1) * (bottom - top)) << c.x << "," << c.y;
        for (int column = c.firstColumn; column <= c.lastColumn; ++column)
            EXPECT_EQ(Pixel(back, c.screenX + column - c.firstColumn, top),
                      column == 4 ? 0 : column + 1)
                << c.x << "," << c.y << " column " << column;
    }
}

TEST_F(Display, TheColourKeySkipsIndexZeroOnlyWhenTransparent) {
    screen.SetImageLibrary(&library, true);
    TGKSurface& back = screen.BackSurface();
    back.Erase(200);
    back.Draw(0, 0, screen.ImageSurface(0), true);
    EXPECT_EQ(Pixel(back, 4, 0), 200);
    EXPECT_EQ(Pixel(back, 3, 0), 4);
    back.Draw(0, 0, screen.ImageSurface(0), false);
    EXPECT_EQ(Pixel(back, 4, 0), 0) << "index 0 paints black";
    back.Draw(20, 0, screen.ImageSurface(1), true);
    EXPECT_EQ(Pixel(back, 20, 0), 200);
}

TEST_F(Display, RestoreSurfacesRebuildsTheSurfacesWithTheLibraryPalette) {
    screen.ImageLibrary = &library;
    screen.SetImageLibrary(&library, true);
    // Puts another palette on the display, so finding GreyRamp(0) there afterwards shows that
    // RestoreSurfaces set it again.
    screen.SetPalette(TPalette{}); // a picture screen took the display
    screen.RestoreSurfaces();
    EXPECT_EQ(screen.HardwarePalette(), GreyRamp(0));
    EXPECT_EQ(screen.ImageSurfaceCount(), 2);
}

// --- the game's library ----------------------------------------------------------------------

TEST(GameImageLibrary, HoldsItsImagesInExactlyItsStreamLength) {
    const auto resource = FindResource(resource_names::kImageLibrary);
    EXPECT_EQ(resource.size(), 918880u);
    TMemoryInputStream in(resource);
    TGKImages images;
    images.LoadFromStream(in);
    // The position equals the resource size, so no byte follows the last row.
    EXPECT_EQ(static_cast<std::streamoff>(in.tellg()), std::streamoff{918880});
    ASSERT_EQ(images.Count(), 433);

    struct Range {
        int first, last, width, height;
    };
    const Range sizes[] = {
        {0, 0, 15, 15},     {1, 1, 23, 22},     {2, 6, 32, 32},      {7, 7, 2, 2},
        {8, 39, 92, 35},    {40, 71, 98, 37},   {72, 135, 56, 22},   {136, 167, 78, 30},
        {168, 199, 74, 29}, {200, 231, 34, 13}, {232, 263, 35, 15},  {264, 266, 15, 41},
        {267, 280, 29, 29}, {281, 281, 10, 79}, {342, 352, 280, 46}, {353, 362, 90, 61},
        {363, 372, 92, 63}, {373, 382, 53, 36}, {383, 392, 54, 38},  {393, 402, 71, 48},
        {403, 412, 73, 50}, {413, 422, 35, 23}, {423, 432, 35, 25},
    };
    for (const Range& r : sizes)
        for (int i = r.first; i <= r.last; ++i) {
            EXPECT_EQ(images.GetImageHeader(i).Width, r.width) << i;
            EXPECT_EQ(images.GetImageHeader(i).Height, r.height) << i;
        }
    EXPECT_EQ(RowBytes(images.GetImageHeader(281).Width), 12);
    EXPECT_EQ(images.GetImageHeader(281).Bits.size(), 12u * 79u);

    EXPECT_EQ(images.Palette[0], (TPaletteEntry{0, 0, 0, 1}));
    // With entry 0 the sole black one, an exact match for black in this palette leads to index 0
    // and to no other.
    for (int k = 1; k < 256; ++k) {
        const TPaletteEntry& e = images.Palette[k];
        EXPECT_FALSE(e.peRed == 0 && e.peGreen == 0 && e.peBlue == 0)
            << "entry " << k << " is black too";
        EXPECT_EQ(e.peFlags, 1) << k;
    }
    // Written again, it is the same stream.
    EXPECT_EQ(Saved(images),
              std::string(reinterpret_cast<const char*>(resource.data()), resource.size()));
}

TEST(GameImageLibrary, DrawWithIndex433DrawsNothing) {
    TGKImageLib library;
    TMemoryInputStream in(FindResource(resource_names::kImageLibrary));
    library.Images().LoadFromStream(in);
    TGKSurface canvas(640, 480);
    canvas.Erase(5);
    // Valid indices run from 0 to 432, so this is the first one out of range.
    library.Draw(canvas, library.Images().Palette, 0, 0, 433);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(Pixel(canvas, x, y), 5);
}
