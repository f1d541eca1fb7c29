#pragma once
// The slots of the image library: what each index holds, its size and its name. The game
// addresses images by index only, so these ranges and sizes are fixed.
#include <string>
#include <vector>

enum class ZandrelSize { Large, Medium, Small, Tiny };

// A run of zandrel frames in the library: 32 swimming frames or 10 hit frames.
struct ZandrelRange {
    int first;
    int count;
    ZandrelSize size;
    bool swimsRight; // the head points this way
    int width;
    int height;
    const char* code; // name prefix, the frame number follows in four digits
};

struct GlyphBox {
    const char* text; // the character as UTF-8
    int width;
    int height;
};

namespace layout {

constexpr int kImageCount = 433;
constexpr int kCoin = 0;
constexpr int kRoundFigure = 1;
constexpr int kFirstCrosshair = 2; // five frames
constexpr int kCrosshairFrames = 5;
constexpr int kDot = 7;
constexpr int kFirstCluster = 264; // three bubble clusters
constexpr int kFirstBubble = 267;  // fourteen bubbles
constexpr int kBubbleCount = 14;
constexpr int kCartridge = 281;
constexpr int kFirstDigit = 282;
constexpr int kFirstLetter = 292;
constexpr int kFirstPunctuation = 318;
constexpr int kFirstSubmarine = 342;
constexpr int kSubmarineFrames = 11;
constexpr int kSwimFrames = 32;
constexpr int kHitFrames = 10;

const std::vector<ZandrelRange>& SwimRanges();
const std::vector<ZandrelRange>& HitRanges();

// Glyph sizes for "0"..."9", "A"..."Z" and the 24 punctuation marks in library order.
const std::vector<GlyphBox>& DigitGlyphs();
const std::vector<GlyphBox>& LetterGlyphs();
const std::vector<GlyphBox>& PunctuationGlyphs();

// Which propeller phase the submarine frame at library index kFirstSubmarine + i shows
// (the number in its name).
int SubmarinePhase(int frame);

} // namespace layout

struct ImageSlot {
    int width;
    int height;
    std::string name;
};

// All 433 slots in index order.
std::vector<ImageSlot> LibrarySlots();
