/*
 * Holds the fixed tables of the image library and builds the full slot list from them. The range
 * and glyph tables give sizes and name parts; LibrarySlots() spreads them over the indices, which
 * the drawing code fills from the same tables. Table order is index order, so moving an entry
 * changes which picture the game shows.
 */
#include "assets/LibraryLayout.h"

#include <cstdio>

namespace layout {

const std::vector<ZandrelRange>& SwimRanges() {
    // Eight runs of 32 frames fill indices 8 to 263 without a gap: 8 + 8 * 32 = 264, where the
    // bubble clusters begin. A changed first index or count would overwrite a neighbour or leave a
    // slot unset.
    static const std::vector<ZandrelRange> ranges = {
        {8, kSwimFrames, ZandrelSize::Large, true, 92, 35, "GR"},
        {40, kSwimFrames, ZandrelSize::Large, false, 98, 37, "GL"},
        {72, kSwimFrames, ZandrelSize::Small, false, 56, 22, "KL"},
        {104, kSwimFrames, ZandrelSize::Small, true, 56, 22, "KR"},
        {136, kSwimFrames, ZandrelSize::Medium, false, 78, 30, "ML"},
        {168, kSwimFrames, ZandrelSize::Medium, true, 74, 29, "MR"},
        {200, kSwimFrames, ZandrelSize::Tiny, false, 34, 13, "GKL"},
        {232, kSwimFrames, ZandrelSize::Tiny, true, 35, 15, "GKR"},
    };
    return ranges;
}

const std::vector<ZandrelRange>& HitRanges() {
    // These eight runs of ten frames close the library: they start at 353, just after the eleven
    // submarine frames from 342, and 353 + 8 * 10 = 433 is kImageCount.
    static const std::vector<ZandrelRange> ranges = {
        {353, kHitFrames, ZandrelSize::Large, false, 90, 61, "TGL"},
        {363, kHitFrames, ZandrelSize::Large, true, 92, 63, "TGR"},
        {373, kHitFrames, ZandrelSize::Small, false, 53, 36, "TKL"},
        {383, kHitFrames, ZandrelSize::Small, true, 54, 38, "TKR"},
        {393, kHitFrames, ZandrelSize::Medium, false, 71, 48, "TML"},
        {403, kHitFrames, ZandrelSize::Medium, true, 73, 50, "TMR"},
        {413, kHitFrames, ZandrelSize::Tiny, false, 35, 23, "TGKL"},
        {423, kHitFrames, ZandrelSize::Tiny, true, 35, 25, "TGKR"},
    };
    return ranges;
}

// Round shapes overshoot flat ones by a pixel at top and bottom (26 against 24 rows), so
// that centred in the 29-row text line they share one baseline; round-bottomed shapes are 25.
const std::vector<GlyphBox>& DigitGlyphs() {
    // The position in the table is the digit itself, and the text also serves as the slot's name.
    static const std::vector<GlyphBox> glyphs = {
        {"0", 14, 26}, {"1", 10, 24}, {"2", 13, 26}, {"3", 13, 26}, {"4", 15, 24},
        {"5", 13, 25}, {"6", 14, 26}, {"7", 13, 24}, {"8", 14, 26}, {"9", 14, 26},
    };
    return glyphs;
}

const std::vector<GlyphBox>& LetterGlyphs() {
    static const std::vector<GlyphBox> glyphs = {
        {"A", 17, 24}, {"B", 14, 24}, {"C", 15, 26}, {"D", 15, 24}, {"E", 12, 24}, {"F", 12, 24},
        {"G", 15, 26}, {"H", 15, 24}, {"I", 7, 24},  {"J", 10, 25}, {"K", 15, 24}, {"L", 12, 24},
        {"M", 18, 24}, {"N", 15, 24}, {"O", 15, 26}, {"P", 14, 24}, {"Q", 15, 28}, {"R", 14, 24},
        {"S", 14, 26}, {"T", 14, 24}, {"U", 15, 25}, {"V", 17, 24}, {"W", 22, 24}, {"X", 17, 24},
        {"Y", 17, 24}, {"Z", 14, 24},
    };
    return glyphs;
}

const std::vector<GlyphBox>& PunctuationGlyphs() {
    // The position decides both the library index and the "z" number in the name, so the order
    // must stay. The text can take more than one byte per character.
    static const std::vector<GlyphBox> glyphs = {
        {":", 5, 16},   {"!", 6, 24},   {"/", 11, 26},  {"}", 9, 29},    {"{", 9, 29},
        {"*", 12, 12},  {"?", 12, 26},  {"[", 7, 29},   {"]", 7, 29},    {"(", 8, 29},
        {")", 8, 29},   {";", 6, 19},   {".", 6, 6},    {"'", 5, 11},    {"-", 10, 5},
        {"<", 14, 15},  {">", 14, 15},  {"%", 21, 26},  {"\"", 11, 10},  {"\\", 11, 26},
        {"\xC2\xA7", 12, 29}, {"=", 14, 10}, {"$", 14, 29}, {"@", 23, 27},
    };
    return glyphs;
}

int SubmarinePhase(int frame) {
    // Names run "ub0010", "ub0001" ... "ub0009", "ub0000".
    if (frame == 0) return 10;
    // The last frame takes phase 0 and the first phase 10; the nine between keep their own number.
    // So index 342 shows phase 10, 343 phase 1 and 352 phase 0.
    if (frame == kSubmarineFrames - 1) return 0;
    return frame;
}

} // namespace layout

namespace {

// Pads the number with zeros to four digits: "GR" and 3 give "GR0003". The longest prefix in the
// tables has four letters, so eight characters and the terminator fit the buffer.
std::string Numbered(const char* prefix, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%04d", prefix, number);
    return name;
}

} // namespace

std::vector<ImageSlot> LibrarySlots() {
    using namespace layout;
    // The slots start out blank, and the assignments below cover 0 to 432 once each. New kinds of
    // image need both a raised kImageCount and an assignment here.
    std::vector<ImageSlot> slots(kImageCount);
    slots[kCoin] = {15, 15, "Muenze"};
    slots[kRoundFigure] = {23, 22, "Kugelfisch"};
    for (int i = 0; i < kCrosshairFrames; ++i)
        slots[kFirstCrosshair + i] = {32, 32, "Cursor" + std::to_string(i + 1)};
    slots[kDot] = {2, 2, "dot"};
    for (const auto* ranges : {&SwimRanges(), &HitRanges()})
        for (const ZandrelRange& r : *ranges)
            for (int i = 0; i < r.count; ++i)
                slots[r.first + i] = {r.width, r.height, Numbered(r.code, i)};
    for (int i = 0; i < 3; ++i) slots[kFirstCluster + i] = {15, 41, "Bubbleg" + std::to_string(i + 1)};
    for (int i = 0; i < kBubbleCount; ++i)
        slots[kFirstBubble + i] = {29, 29, "Bubble" + std::to_string(3 + 2 * i)};
    slots[kCartridge] = {10, 79, "bullet"};
    for (int i = 0; i < 10; ++i) {
        const GlyphBox& g = DigitGlyphs()[i];
        slots[kFirstDigit + i] = {g.width, g.height, g.text};
    }
    for (int i = 0; i < 26; ++i) {
        const GlyphBox& g = LetterGlyphs()[i];
        // The drawn letter is a capital, but the slot's name is the small one: i = 2 draws "C" and
        // is called "c".
        slots[kFirstLetter + i] = {g.width, g.height, std::string(1, static_cast<char>('a' + i))};
    }
    for (int i = 0; i < 24; ++i) {
        const GlyphBox& g = PunctuationGlyphs()[i];
        // Skipping one number shifts the rest: i = 9 is "z10", i = 10 is "z12" and the last, i =
        // 23, is "z25".
        const int number = i < 10 ? i + 1 : i + 2; // "z11" is not used
        slots[kFirstPunctuation + i] = {g.width, g.height, "z" + std::to_string(number)};
    }
    for (int i = 0; i < kSubmarineFrames; ++i)
        slots[kFirstSubmarine + i] = {280, 46, Numbered("ub", SubmarinePhase(i))};
    return slots;
}
