// The asset generator's output: the image and sound libraries, the layer pictures, the
// full-screen pictures and the cursor, read back as the game reads them.
#include "assets/Bitmap.h"
#include "assets/Cursor.h"
#include "assets/GKILib.h"
#include "assets/Lz4Block.h"
#include "assets/PictureDelta.h"
#include "assets/Resources.h"
#include "assets/gkslib.h"
#include "engine/Exception.h"
#include "engine/LanguageList.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The full-screen pictures of every language; each but German's is named by its suffix
// ("Title1.en").
constexpr const char* kFullScreenPictures[] = {"Title1", "Title2", "Title2Daily", "Name",
                                               "HighScore"};

// The pictures' suffixes of every language: "" for German, ".en" for English.
std::vector<std::string> PictureSuffixes() {
    std::vector<std::string> suffixes;
    for (const TLanguage language : kAllLanguages)
        suffixes.push_back(kLanguageFacts[language].pictureSuffix);
    return suffixes;
}

// What the generator writes: the German pictures whole; the second title picture with the daily
// round and every other language's pictures as their differences from the German ones.
std::vector<std::string> OutputFiles() {
    std::vector<std::string> files = {
        "Images.il10", "Sounds.sl10",       "Layer0.bmp",       "Layer1.bmp", "Layer2.bmp",
        "Layer3.bmp",  "Title1.dib",        "Title2.dib",       "Name.dib",   "HighScore.dib",
        "AIM.cur",     "icons/zandrel.ico", "Title2Daily.delta"};
    for (const std::string& suffix : PictureSuffixes())
        if (!suffix.empty())
            for (const char* picture : kFullScreenPictures)
                files.push_back(picture + suffix + ".delta");
    return files;
}

// The desktop icons' sizes, each in icons/hicolor/NxN/apps/zandrel.png.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

fs::path HicolorIcon(int size) {
    const std::string side = std::to_string(size);
    return fs::path("icons/hicolor") / (side + "x" + side) / "apps/zandrel.png";
}

uint32_t BigEndian32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
           uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

uint32_t LittleEndian(const std::vector<uint8_t>& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
    return value;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path Generated(const fs::path& name) {
    return fs::path(ZANDREL_GENERATED_ASSETS_DIR) / name;
}

// The build's generated files, read once for all tests.
class AssetContent : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        library = new TGKImages;
        library->LoadFromFile(Generated("Images.il10").string());
        sounds = new TGKSounds;
        sounds->LoadFromFile(Generated("Sounds.sl10").string());
    }
    static void TearDownTestSuite() {
        delete library;
        delete sounds;
    }

    static const TImgHdr& Image(int index) { return library->GetImageHeader(index); }
    static uint8_t Pixel(int index, int x, int y) {
        return Image(index).Bits[static_cast<size_t>(y) * RowBytes(Image(index).Width) + x];
    }
    static TBitmap LayerPicture(int layer) {
        TBitmap bitmap;
        bitmap.LoadFromBitmapFile(ReadBytes(Generated("Layer" + std::to_string(layer) + ".bmp")));
        return bitmap;
    }
    // A German picture ("Title1"), or a translated one ("Title1.en") made from its delta.
    static TBitmap Picture(const std::string& name) {
        TBitmap bitmap;
        if (fs::exists(Generated(name + ".dib"))) {
            bitmap.LoadFromDib(ReadBytes(Generated(name + ".dib")));
            return bitmap;
        }
        const std::vector<uint8_t> delta = ReadBytes(Generated(name + ".delta"));
        bitmap.LoadFromDib(ReadBytes(Generated(PictureDeltaBase(delta) + ".dib")));
        std::vector<uint8_t> pixels = bitmap.Pixels();
        ApplyPictureDelta(delta, pixels);
        bitmap.LoadFromDib(EncodeDib(bitmap.Width(), bitmap.Height(), bitmap.Palette(), pixels));
        return bitmap;
    }

    static TGKImages* library;
    static TGKSounds* sounds;
};

TGKImages* AssetContent::library = nullptr;
TGKSounds* AssetContent::sounds = nullptr;

bool SameColours(const TPaletteEntry& a, const TPaletteEntry& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

bool SameColours(const TPalette& a, const TPalette& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameColours(a[i], b[i])) return false;
    return true;
}

bool HasColour(const TPalette& palette, uint8_t r, uint8_t g, uint8_t b) {
    return std::any_of(palette.begin(), palette.end(), [&](const TPaletteEntry& e) {
        return e.peRed == r && e.peGreen == g && e.peBlue == b;
    });
}

// ---------------------------------------------------------------------------------------------
// Files

TEST(AssetFiles, HaveTheirExactSizes) {
    const std::map<std::string, uintmax_t> sizes = {
        {"Images.il10", 918880},   {"Sounds.sl10", 102571},      {"Layer0.bmp", 385078},
        {"Layer1.bmp", 303478},    {"Layer2.bmp", 227638},       {"Layer3.bmp", 521078},
        {"Title1.dib", 308264},    {"Title2.dib", 308264},       {"Name.dib", 308264},
        {"HighScore.dib", 308264}, {"AIM.cur", 12 + 32 * 32 * 4}};
    for (const auto& [name, size] : sizes) EXPECT_EQ(fs::file_size(Generated(name)), size) << name;
}

TEST(AssetFiles, AreTheSameOnEveryRun) {
#ifndef ZANDREL_ASSET_GENERATOR
    GTEST_SKIP() << "a cross build runs the native generator; its runs are compared natively";
#else
    const fs::path dir =
        fs::temp_directory_path() / ("zandrel-assets-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string command =
        std::string("\"") + ZANDREL_ASSET_GENERATOR + "\" \"" + dir.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<std::string> written = OutputFiles();
    std::vector<fs::path> files(written.begin(), written.end());
    for (int size : kIconSizes) files.push_back(HicolorIcon(size));
    for (const fs::path& name : files)
        EXPECT_TRUE(ReadBytes(dir / name) == ReadBytes(Generated(name)))
            << name << " differs between runs";
    fs::remove_all(dir);
#endif
}

// The executable carries each file deflated; the game reads back the bytes as they were drawn,
// unpacked once.
TEST(EmbeddedResources, UnpackToTheGeneratedFilesOnce) {
    const std::pair<std::string, std::string> kResources[] = {
        {"MainImageLib.Images.Images", "Images.il10"},
        {"GKBackground.Layer3", "Layer3.bmp"},
        {"Title2Daily.en", "Title2Daily.en.delta"},
        {"AIM", "AIM.cur"}};
    for (const auto& [name, file] : kResources) {
        SCOPED_TRACE(name);
        const std::span<const uint8_t> bytes = FindResource(name);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), ReadBytes(Generated(file)));
        std::string otherCase = name;
        std::transform(otherCase.begin(), otherCase.end(), otherCase.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        EXPECT_EQ(FindResource(otherCase).data(), bytes.data());
    }
}

// The build embeds the pictures of the languages it reads from the list of languages; the game
// looks them up by the suffixes it has from the same list.
TEST(EmbeddedResources, HoldEveryLanguagesFullScreenPictures) {
    for (const std::string& suffix : PictureSuffixes())
        for (const char* picture : kFullScreenPictures)
            EXPECT_NO_THROW(FindResource(picture + suffix)) << picture << suffix;
}

TEST(EmbeddedResources, ThatDoNotUnpackToTheirSizeAreNamedDamaged) {
    const std::vector<uint8_t> bytes(5000, 'z');
    const std::vector<uint8_t> packed = lz4_block::Pack(bytes);
    std::vector<uint8_t> out(bytes.size());
    UnpackResource({"Intact", packed.data(), packed.size(), bytes.size()}, out);
    EXPECT_EQ(out, bytes);
    for (const size_t size : {bytes.size() - 1, bytes.size() + 1}) {
        try {
            out.assign(size, 0);
            UnpackResource({"Layer", packed.data(), packed.size(), size}, out);
            ADD_FAILURE() << "unpacked to " << size << " bytes";
        } catch (const Exception& error) {
            EXPECT_STREQ(error.what(), "Resource Layer is damaged");
        }
    }
}

TEST(AssetFiles, IconsAreSquareTransparentPngsAtEveryThemeSize) {
    for (int size : kIconSizes) {
        const std::vector<uint8_t> png = ReadBytes(Generated(HicolorIcon(size)));
        ASSERT_GE(png.size(), 33u) << size;
        const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin())) << size;
        EXPECT_EQ(BigEndian32(png, 16), static_cast<uint32_t>(size)) << "width";
        EXPECT_EQ(BigEndian32(png, 20), static_cast<uint32_t>(size)) << "height";
        EXPECT_EQ(png[25], 6) << size << ": colour with alpha, for the rounded corners";
    }
}

// Windows and the browser page take the .ico: one PNG entry per size, the same bytes as the
// theme's PNG of that size.
TEST(AssetFiles, TheWindowsIconHoldsTheThemePngsAt16To256) {
    const std::vector<uint8_t> ico = ReadBytes(Generated("icons/zandrel.ico"));
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(LittleEndian(ico, 0, 2), 0u);
    EXPECT_EQ(LittleEndian(ico, 2, 2), 1u) << "an icon, not a cursor";
    const int sizes[] = {16, 32, 48, 256};
    ASSERT_EQ(LittleEndian(ico, 4, 2), std::size(sizes));
    size_t expectedOffset = 6 + 16 * std::size(sizes);
    for (size_t i = 0; i < std::size(sizes); ++i) {
        const size_t entry = 6 + 16 * i;
        const std::vector<uint8_t> png = ReadBytes(Generated(HicolorIcon(sizes[i])));
        EXPECT_EQ(ico[entry], sizes[i] % 256) << "width, 0 for 256";
        EXPECT_EQ(ico[entry + 1], sizes[i] % 256) << "height, 0 for 256";
        EXPECT_EQ(LittleEndian(ico, entry + 4, 2), 1u) << "planes";
        EXPECT_EQ(LittleEndian(ico, entry + 6, 2), 32u) << "bits per pixel";
        const uint32_t length = LittleEndian(ico, entry + 8, 4);
        const uint32_t offset = LittleEndian(ico, entry + 12, 4);
        EXPECT_EQ(offset, expectedOffset) << sizes[i];
        ASSERT_LE(size_t{offset} + length, ico.size()) << sizes[i];
        const std::vector<uint8_t> entryPng(ico.begin() + offset, ico.begin() + offset + length);
        EXPECT_TRUE(entryPng == png) << sizes[i];
        expectedOffset = size_t{offset} + length;
    }
    EXPECT_EQ(expectedOffset, ico.size());
}

// ---------------------------------------------------------------------------------------------
// Image library: slots, names, palette

TEST_F(AssetContent, LibraryHoldsTheImagesOfTheTable) {
    struct Run {
        int first, count, width, height;
    };
    const Run runs[] = {
        {0, 1, 15, 15},    {1, 1, 23, 22},    {2, 5, 32, 32},    {7, 1, 2, 2},
        {8, 32, 92, 35},   {40, 32, 98, 37},  {72, 32, 56, 22},  {104, 32, 56, 22},
        {136, 32, 78, 30}, {168, 32, 74, 29}, {200, 32, 34, 13}, {232, 32, 35, 15},
        {264, 3, 15, 41},  {267, 14, 29, 29}, {281, 1, 10, 79},  {342, 11, 280, 46},
        {353, 10, 90, 61}, {363, 10, 92, 63}, {373, 10, 53, 36}, {383, 10, 54, 38},
        {393, 10, 71, 48}, {403, 10, 73, 50}, {413, 10, 35, 23}, {423, 10, 35, 25},
    };
    ASSERT_EQ(library->Count(), 433);
    for (const Run& run : runs)
        for (int i = run.first; i < run.first + run.count; ++i) {
            EXPECT_EQ(Image(i).Width, run.width) << "image " << i;
            EXPECT_EQ(Image(i).Height, run.height) << "image " << i;
        }
    EXPECT_EQ(library->Reserved, 0);
}

TEST_F(AssetContent, ImagesCarryTheirNames) {
    std::map<int, std::string> names = {
        {2, "Cursor1"},   {6, "Cursor5"},    {7, "dot"},      {264, "Bubbleg1"}, {266, "Bubbleg3"},
        {267, "Bubble3"}, {280, "Bubble29"}, {281, "bullet"}, {282, "0"},        {291, "9"},
        {292, "a"},       {317, "z"},        {318, "z1"},     {327, "z10"},      {328, "z12"},
        {341, "z25"},     {342, "ub0010"},   {343, "ub0001"}, {351, "ub0009"},   {352, "ub0000"}};
    for (int i = 0; i < 5; ++i) names[2 + i] = "Cursor" + std::to_string(i + 1);
    for (int i = 0; i < 14; ++i) names[267 + i] = "Bubble" + std::to_string(3 + 2 * i);
    for (const auto& [index, name] : names) EXPECT_EQ(Image(index).Name, name) << "image " << index;

    // Zandrel frames: a letter code and a four-digit frame number, one code per run.
    std::set<std::string> codes;
    for (int first : {8, 40, 72, 104, 136, 168, 200, 232, 353, 363, 373, 383, 393, 403, 413, 423}) {
        const int frames = first < 264 ? 32 : 10;
        const std::string& firstName = Image(first).Name;
        ASSERT_GT(firstName.size(), 4u);
        const std::string code = firstName.substr(0, firstName.size() - 4);
        codes.insert(code);
        for (int f = 0; f < frames; ++f) {
            char expected[16];
            std::snprintf(expected, sizeof expected, "%s%04d", code.c_str(), f);
            EXPECT_EQ(Image(first + f).Name, expected);
        }
    }
    EXPECT_EQ(codes.size(), 16u);
    for (int i = 0; i < library->Count(); ++i) EXPECT_LE(Image(i).Name.size(), 11u);
}

TEST_F(AssetContent, PaletteHasTheStaticColoursAndOneBlack) {
    const uint8_t statics[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    const TPalette& palette = library->Palette;
    for (int i = 0; i < 20; ++i) {
        const int index = i < 10 ? i : 236 + i;
        EXPECT_TRUE(SameColours(palette[index], {statics[i][0], statics[i][1], statics[i][2], 0}))
            << index;
    }
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(palette[i].peFlags, 1) << i;
        if (i > 0) {
            EXPECT_FALSE(SameColours(palette[i], {0, 0, 0, 0})) << "entry " << i << " is black too";
        }
    }
    // The 236 chosen colours are real choices, not filler.
    std::set<std::tuple<int, int, int>> distinct;
    for (const auto& e : palette) distinct.insert({e.peRed, e.peGreen, e.peBlue});
    EXPECT_GT(distinct.size(), 240u);
}

TEST_F(AssetContent, EverySpriteHasTransparentBackgroundAndVisibleFigure) {
    for (int i = 0; i < library->Count(); ++i) {
        const TImgHdr& image = Image(i);
        int transparent = 0, visible = 0, dirtyPadding = 0;
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < RowBytes(image.Width); ++x) {
                const uint8_t p = Pixel(i, x, y);
                if (x >= image.Width)
                    dirtyPadding += p != 0;
                else
                    (p == 0 ? transparent : visible)++;
            }
        EXPECT_GT(transparent, 0) << "image " << i << " has no see-through pixel";
        EXPECT_GT(visible, 0) << "image " << i << " shows nothing";
        EXPECT_EQ(dirtyPadding, 0) << "image " << i;
        // The corners are background for every picture but the dot (whose corner is the point).
        if (i != 7) {
            EXPECT_EQ(Pixel(i, image.Width - 1, image.Height - 1) | Pixel(i, 0, 0), 0)
                << "image " << i;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Crosshair, dot, animations

TEST_F(AssetContent, CrosshairIsCentredOnPixel15AndGrowsFrameByFrame) {
    int previousCount = 0;
    for (int index = 2; index <= 6; ++index) {
        EXPECT_NE(Pixel(index, 15, 15), 0) << "frame " << index;
        int count = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool shown = Pixel(index, x, y) != 0;
                count += shown;
                // Mirror images about pixel (15, 15) match; column and row 31 lie outside.
                if (x <= 30 && y <= 30) {
                    EXPECT_EQ(shown, Pixel(index, 30 - x, y) != 0)
                        << index << " at " << x << "," << y;
                    EXPECT_EQ(shown, Pixel(index, x, 30 - y) != 0)
                        << index << " at " << x << "," << y;
                } else {
                    EXPECT_FALSE(shown) << index << " at " << x << "," << y;
                }
            }
        EXPECT_GT(count, previousCount) << "frame " << index << " does not grow";
        previousCount = count;
    }
}

TEST_F(AssetContent, DotIsOpaqueOnlyAtItsTopLeft) {
    EXPECT_NE(Pixel(7, 0, 0), 0);
    EXPECT_EQ(Pixel(7, 1, 0), 0);
    EXPECT_EQ(Pixel(7, 0, 1), 0);
    EXPECT_EQ(Pixel(7, 1, 1), 0);
}

// Pixels that differ between two images of one size.
int Difference(const TImgHdr& a, const TImgHdr& b) {
    int n = 0;
    for (size_t i = 0; i < a.Bits.size(); ++i) n += a.Bits[i] != b.Bits[i];
    return n;
}

TEST_F(AssetContent, SwimCyclesMoveAndLoopWithoutAJump) {
    for (int first : {8, 40, 72, 104, 136, 168, 200, 232}) {
        int largestStep = 0, smallestStep = 1 << 30;
        for (int f = 0; f < 31; ++f) {
            const int step = Difference(Image(first + f), Image(first + f + 1));
            largestStep = std::max(largestStep, step);
            smallestStep = std::min(smallestStep, step);
        }
        const int wrap = Difference(Image(first + 31), Image(first));
        EXPECT_GT(smallestStep, 0) << "run " << first << " has two equal frames in a row";
        EXPECT_LE(wrap, largestStep * 3 / 2)
            << "run " << first << " jumps from its last frame to its first";
        EXPECT_GT(Difference(Image(first), Image(first + 16)), largestStep) << "run " << first;
    }
}

TEST_F(AssetContent, HitAnimationsChangeEveryFrameAndSubmarineFramesDiffer) {
    for (int first = 353; first < 433; first += 10)
        for (int f = 0; f < 9; ++f)
            EXPECT_GT(Difference(Image(first + f), Image(first + f + 1)), 0)
                << "image " << first + f;
    for (int a = 342; a < 353; ++a)
        for (int b = a + 1; b < 353; ++b)
            EXPECT_GT(Difference(Image(a), Image(b)), 0) << a << " " << b;
}

// ---------------------------------------------------------------------------------------------
// Glyph font

int GlyphIndex(char c) {
    if (c >= '0' && c <= '9') return 282 + (c - '0');
    if (c >= 'A' && c <= 'Z') return 292 + (c - 'A');
    if (c == ':') return 318;
    return -1;
}

TEST_F(AssetContent, GlyphsFitTheirRanges) {
    for (int i = 282; i <= 341; ++i) {
        const TImgHdr& g = Image(i);
        const bool digit = i <= 291, letter = i >= 292 && i <= 317;
        const int minWidth = digit ? 10 : letter ? 7 : 5, maxWidth = digit ? 16 : letter ? 25 : 23;
        const int minHeight = digit || letter ? 24 : 5, maxHeight = digit ? 26 : letter ? 28 : 29;
        EXPECT_GE(g.Width, minWidth) << i;
        EXPECT_LE(g.Width, maxWidth) << i;
        EXPECT_GE(g.Height, minHeight) << i;
        EXPECT_LE(g.Height, maxHeight) << i;
    }
    const std::map<char, std::pair<int, int>> fixed = {
        {'S', {14, 26}}, {'C', {15, 0}}, {'O', {15, 0}}, {'R', {14, 24}},
        {'E', {12, 0}},  {':', {5, 16}}, {'0', {14, 26}}};
    for (const auto& [c, size] : fixed) {
        EXPECT_EQ(Image(GlyphIndex(c)).Width, size.first) << c;
        if (size.second) {
            EXPECT_EQ(Image(GlyphIndex(c)).Height, size.second) << c;
        }
    }
}

// The game's glyph pass: each glyph advances its width + 1, anything else 10 columns.
struct Placed {
    int column, row;
};
std::vector<Placed> LayOut(const TGKImages& library, const std::string& text, int x, int& end) {
    std::vector<Placed> placed;
    for (char c : text) {
        const int index = GlyphIndex(c);
        if (index < 0) {
            placed.push_back({x, -1});
            x += 10;
            continue;
        }
        const TImgHdr& g = library.GetImageHeader(index);
        placed.push_back({x, (29 - g.Height) / 2});
        x += g.Width + 1;
    }
    end = x;
    return placed;
}

TEST_F(AssetContent, ScoreAndClockTextsLandOnTheirColumns) {
    int end = 0;
    const std::vector<Placed> clock = LayOut(*library, "ZEIT: 1:30", 0, end);
    EXPECT_EQ(clock.back().column, 98);
    EXPECT_EQ(clock.back().column + Image(GlyphIndex('0')).Width - 1, 111);
    EXPECT_EQ(end, 113);

    LayOut(*library, "SCORE: 0", 640, end);
    ASSERT_EQ(end - 640, 106);
    const std::vector<Placed> score = LayOut(*library, "SCORE: 0", 640 - 106, end);
    const int advances[] = {15, 16, 16, 15, 13, 6, 10, 15};
    for (size_t i = 0; i + 1 < score.size(); ++i)
        EXPECT_EQ(score[i + 1].column - score[i].column, advances[i]) << i;
    EXPECT_EQ(score[0].column, 534);
    EXPECT_EQ(score[0].row, 1);
    EXPECT_EQ(score[3].column, 581);
    EXPECT_EQ(score[3].row, 2);
    EXPECT_EQ(score[5].column, 609);
    EXPECT_EQ(score[5].row, 6);
    EXPECT_EQ(score[7].column, 625);
    EXPECT_EQ(score[7].row, 1);
}

TEST_F(AssetContent, GlyphsAreGoldWithADarkEdge) {
    for (int i = 282; i <= 341; ++i) {
        int gold = 0, dark = 0;
        for (int y = 0; y < Image(i).Height; ++y)
            for (int x = 0; x < Image(i).Width; ++x) {
                const uint8_t p = Pixel(i, x, y);
                if (p == 0) continue;
                const TPaletteEntry& e = library->Palette[p];
                gold += e.peRed > 180 && e.peGreen > 110 && e.peBlue < e.peGreen;
                dark += e.peRed + e.peGreen + e.peBlue < 240;
            }
        EXPECT_GT(gold, 0) << "glyph " << i;
        EXPECT_GT(dark, 0) << "glyph " << i;
    }
}

// ---------------------------------------------------------------------------------------------
// Layers

TEST_F(AssetContent, LayersHaveTheirSizesAndTheGamePalette) {
    const int sizes[4][2] = {{800, 480}, {1008, 300}, {1278, 177}, {4000, 130}};
    for (int layer = 0; layer < 4; ++layer) {
        const TBitmap bitmap = LayerPicture(layer);
        EXPECT_EQ(bitmap.Width(), sizes[layer][0]);
        EXPECT_EQ(bitmap.Height(), sizes[layer][1]);
        EXPECT_TRUE(SameColours(bitmap.Palette(), library->Palette)) << "layer " << layer;
    }
}

TEST_F(AssetContent, BackdropIsOpaqueAndFrontLayersSeeThroughAboveOnly) {
    const TBitmap backdrop = LayerPicture(0);
    EXPECT_EQ(std::count(backdrop.Pixels().begin(), backdrop.Pixels().end(), 0), 0);
    for (int layer = 1; layer < 4; ++layer) {
        const TBitmap bitmap = LayerPicture(layer);
        const auto row = [&](int y) {
            return std::count_if(bitmap.Pixels().begin() + y * bitmap.Width(),
                                 bitmap.Pixels().begin() + (y + 1) * bitmap.Width(),
                                 [](uint8_t p) { return p == 0; });
        };
        EXPECT_GT(row(0), bitmap.Width() * 9 / 10)
            << "layer " << layer << ": its top should be open water";
        EXPECT_EQ(row(bitmap.Height() - 1), 0)
            << "layer " << layer << ": its bottom should be solid";
    }
}

TEST_F(AssetContent, GroundStripEndsMeetWithoutASeam) {
    const TBitmap ground = LayerPicture(3);
    const TPalette& palette = ground.Palette();
    const auto brightness = [&](int x, int y) {
        const TPaletteEntry& e = palette[ground.Pixel(x, y)];
        return e.peRed + e.peGreen + e.peBlue;
    };
    int openMismatch = 0;
    long seamStep = 0, innerStep = 0;
    for (int y = 0; y < ground.Height(); ++y) {
        openMismatch += (ground.Pixel(0, y) == 0) != (ground.Pixel(3999, y) == 0);
        seamStep += std::abs(brightness(0, y) - brightness(3999, y));
        innerStep += std::abs(brightness(2000, y) - brightness(1999, y));
    }
    EXPECT_LE(openMismatch, 2);
    EXPECT_LE(seamStep, innerStep * 2 + ground.Height() * 20);
}

// ---------------------------------------------------------------------------------------------
// Full-screen pictures

TEST_F(AssetContent, PicturesHaveOwnPalettesWithTheTextColours) {
    const std::vector<std::string> names = {"Title1", "Title2", "Name", "HighScore"};
    std::vector<TPalette> palettes;
    for (const std::string& name : names) {
        const TBitmap picture = Picture(name);
        EXPECT_EQ(picture.Width(), 640) << name;
        EXPECT_EQ(picture.Height(), 480) << name;
        EXPECT_FALSE(SameColours(picture.Palette(), library->Palette)) << name;
        for (const TPalette& other : palettes)
            EXPECT_FALSE(SameColours(picture.Palette(), other)) << name;
        palettes.push_back(picture.Palette());
        std::set<uint8_t> used(picture.Pixels().begin(), picture.Pixels().end());
        EXPECT_GT(used.size(), 128u) << name << " uses few of its colours";
    }
    for (const char* name : {"Name", "HighScore"}) {
        const TPalette palette = Picture(name).Palette();
        EXPECT_TRUE(HasColour(palette, 255, 255, 255)) << name;
        EXPECT_TRUE(HasColour(palette, 255, 255, 0)) << name;
        EXPECT_TRUE(HasColour(palette, 0, 0, 0)) << name;
    }
}

// Largest difference in brightness between colours used in a rectangle.
int BrightnessSpread(const TBitmap& picture, int left, int top, int right, int bottom) {
    int lo = 1 << 20, hi = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const TPaletteEntry& e = picture.Palette()[picture.Pixel(x, y)];
            const int v = e.peRed * 3 + e.peGreen * 6 + e.peBlue;
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
    return (hi - lo) / 10;
}

TEST_F(AssetContent, TextAreasAreCalm) {
    // Where the game writes the typed name and the table rows, the picture is one calm colour,
    // in every language.
    for (const std::string& language : PictureSuffixes()) {
        const TBitmap name = Picture("Name" + language);
        EXPECT_LE(BrightnessSpread(name, 200, 250, 600, 280), 12) << language;
        const TBitmap highScore = Picture("HighScore" + language);
        for (int y : {250, 290, 330, 370, 410}) {
            EXPECT_LE(BrightnessSpread(highScore, 50, y, 300, y + 30), 12) << language << y;
            EXPECT_LE(BrightnessSpread(highScore, 500, y, 600, y + 30), 12) << language << y;
        }
    }
}

// A translated picture is its German picture with other words: the same palette, and changed
// pixels only around the texts (less than a quarter of the picture), so it costs little.
TEST_F(AssetContent, TranslatedPicturesShareTheGermanPaletteAndChangeLittle) {
    for (const std::string& suffix : PictureSuffixes()) {
        if (suffix.empty()) continue; // German's own
        for (const std::string name : {"Title1", "Title2", "Name", "HighScore"}) {
            const TBitmap german = Picture(name);
            const TBitmap translated = Picture(name + suffix);
            EXPECT_TRUE(translated.Palette() == german.Palette()) << name << suffix;
            size_t changed = 0;
            for (size_t i = 0; i < german.Pixels().size(); ++i)
                changed += german.Pixels()[i] != translated.Pixels()[i];
            EXPECT_GT(changed, 1000u) << name << suffix;
            EXPECT_LT(changed, german.Pixels().size() / 4) << name << suffix;
        }
    }
}

// Where an online table was named, the second picture has a third row in its panel: the same
// picture otherwise, in every language.
TEST_F(AssetContent, TheDailyRoundsPictureIsTheSecondWithARowMoreInItsPanel) {
    constexpr int kPanelTop = 398; // with its shadow
    for (const std::string& language : PictureSuffixes()) {
        const TBitmap plain = Picture("Title2" + language);
        const TBitmap daily = Picture("Title2Daily" + language);
        EXPECT_TRUE(daily.Palette() == plain.Palette()) << language;
        size_t above = 0, inPanel = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (daily.Pixel(x, y) != plain.Pixel(x, y)) ++(y < kPanelTop ? above : inPanel);
        EXPECT_EQ(above, 0u) << language;
        EXPECT_GT(inPanel, 2000u) << language;
    }
}

// ---------------------------------------------------------------------------------------------
// Sounds

TEST_F(AssetContent, SoundsHaveTheirFormatsSizesAndVolumes) {
    struct Expected {
        const char* name;
        uint32_t rate;
        size_t bytes;
        int32_t volume;
    };
    const Expected table[] = {{"nachlade", 11025, 5197, 0},    {"schrei1", 11025, 2921, -1000},
                              {"schrei2", 11025, 3049, -950},  {"schrei3", 11025, 3184, -1050},
                              {"schrei4", 11025, 5456, -1050}, {"schrei5", 11025, 1167, -1250},
                              {"Uboot1", 11025, 11044, -900},  {"UBoot2", 11025, 8830, -1300},
                              {"shot4", 22000, 14656, -500},   {"underwat", 11025, 46619, -2250}};
    ASSERT_EQ(sounds->Count(), 10);
    for (int i = 0; i < 10; ++i) {
        const TSoundEntry& s = sounds->GetSound(i);
        const Expected& e = table[i];
        EXPECT_EQ(s.Name, e.name);
        EXPECT_EQ(s.Format, (TWaveFormat{1, 1, e.rate, e.rate, 1, 8, 0})) << e.name;
        EXPECT_EQ(s.Data.size(), e.bytes) << e.name;
        EXPECT_EQ(s.Volume, e.volume) << e.name;
        EXPECT_EQ(s.Pan, 0) << e.name;
    }
}

TEST_F(AssetContent, SoundsAreAudibleUnclippedAndStartAndEndInSilence) {
    for (int i = 0; i < sounds->Count(); ++i) {
        const TSoundEntry& s = sounds->GetSound(i);
        const auto [lo, hi] = std::minmax_element(s.Data.begin(), s.Data.end());
        EXPECT_GT(*lo, 0) << s.Name << " clips";
        EXPECT_LT(*hi, 255) << s.Name << " clips";
        EXPECT_GT(*hi - *lo, 120) << s.Name << " is too quiet";
        EXPECT_LE(std::abs(s.Data.front() - 128), 2) << s.Name << " starts with a click";
        EXPECT_LE(std::abs(s.Data.back() - 128), 2) << s.Name << " ends with a click";
    }
}

// ---------------------------------------------------------------------------------------------
// Cursor

TEST(AimCursor, IsA32PixelCrosshairWithItsHotSpotInTheMiddle) {
    const std::vector<uint8_t> bytes = ReadBytes(Generated("AIM.cur"));
    ASSERT_EQ(bytes.size(), 12u + 32 * 32 * 4);
    const TCursorImage cursor = DecodeCursor(bytes);
    EXPECT_EQ(cursor.Width, 32);
    EXPECT_EQ(cursor.Height, 32);
    EXPECT_EQ(cursor.HotX, 15);
    EXPECT_EQ(cursor.HotY, 15);
    const auto alpha = [&](int x, int y) { return cursor.Rgba[(y * 32 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(15, 15), 255);
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(31, 31), 0);
    for (int d = 1; d <= 14; ++d)
        EXPECT_EQ(alpha(15 - d, 15), alpha(15 + d, 15)) << "not centred at " << d;
}

} // namespace
