// The outline font as the game embeds it, cut down to the characters the game draws: every one
// of them comes out of the game's font code exactly as from the whole font, and a damaged file
// is refused rather than read out of bounds.
#include "assets/FontSubset.h"
#include "engine/GKFont.h"
#include "engine/Windows1252.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> WholeFont() {
    std::ifstream in(ZANDREL_OUTLINE_FONT, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<char32_t> Windows1252Characters() {
    std::vector<char32_t> characters;
    for (int byte = 0; byte < 256; ++byte)
        characters.push_back(engine::Windows1252CodePoint(static_cast<uint8_t>(byte)));
    return characters;
}

} // namespace

TEST(FontSubset, EveryCharacterTheGameDrawsLooksAsInTheWholeFont) {
    const std::vector<uint8_t> whole = WholeFont();
    ASSERT_FALSE(whole.empty()) << ZANDREL_OUTLINE_FONT;
    const std::vector<uint8_t> subset = SubsetTrueTypeFont(whole, Windows1252Characters());
    EXPECT_LT(subset.size(), whole.size() / 4) << "the outlines of other scripts are left out";

    // The game's cell (OutlinedText) and a larger size, where hinting differences would show.
    for (const int cell : {28, 60}) {
        const TGKFont wholeFont(whole, cell), subsetFont(subset, cell);
        EXPECT_EQ(subsetFont.PointSize(), wholeFont.PointSize());
        EXPECT_EQ(subsetFont.CellHeight(), wholeFont.CellHeight());
        std::string all;
        for (int byte = 1; byte < 256; ++byte) {
            const std::string text(1, static_cast<char>(byte));
            all += text;
            const TGKFont::Mask expected = wholeFont.Render(text), got = subsetFont.Render(text);
            EXPECT_EQ(subsetFont.Measure(text), wholeFont.Measure(text)) << "byte " << byte;
            EXPECT_EQ(got.Width, expected.Width) << "byte " << byte;
            EXPECT_EQ(got.Height, expected.Height) << "byte " << byte;
            EXPECT_TRUE(got.Ink == expected.Ink) << "byte " << byte << " at cell " << cell;
        }
        EXPECT_TRUE(subsetFont.Render(all).Ink == wholeFont.Render(all).Ink);
    }
}

TEST(FontSubset, ADamagedFileIsRefused) {
    const std::vector<uint8_t> whole = WholeFont();
    ASSERT_GT(whole.size(), 4096u);
    const std::vector<char32_t> characters = Windows1252Characters();
    // Cut off in the directory, in the first tables, and half way.
    for (const size_t length :
         {size_t{0}, size_t{11}, size_t{100}, size_t{4096}, whole.size() / 2}) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(length));
        EXPECT_THROW(SubsetTrueTypeFont(cut, characters), std::runtime_error) << length;
    }
    std::vector<uint8_t> notAFont = whole;
    notAFont[0] = 'O'; // "OTTO": outlines of another kind
    EXPECT_THROW(SubsetTrueTypeFont(notAFont, characters), std::runtime_error);
}
