/*
 * Draws each library picture into the index its slot prescribes and then checks the sizes against
 * LibrarySlots(). The first indices and counts come from LibraryLayout, the drawing from the other
 * art units, so the two sides meet only in DrawLibraryImages(). LibraryMatte() goes by the same
 * index ranges.
 */
#include "assets/LibraryArt.h"

#include "assets/GlyphFont.h"
#include "assets/LibraryLayout.h"
#include "assets/Props.h"
#include "assets/Submarine.h"
#include "assets/ZandrelFrames.h"

#include <stdexcept>
#include <string>

std::vector<RgbaImage> DrawLibraryImages() {
    using namespace layout;
    std::vector<RgbaImage> images(kImageCount);
    images[kCoin] = Coin();
    images[kRoundFigure] = RoundFigure();
    for (int i = 0; i < kCrosshairFrames; ++i) images[kFirstCrosshair + i] = CrosshairFrame(i);
    images[kDot] = AimingDot();
    for (const ZandrelRange& r : SwimRanges())
        for (int i = 0; i < r.count; ++i) images[r.first + i] = SwimFrame(r, i);
    for (const ZandrelRange& r : HitRanges())
        for (int i = 0; i < r.count; ++i) images[r.first + i] = HitFrame(r, i);
    for (int i = 0; i < 3; ++i) images[kFirstCluster + i] = BubbleCluster(i);
    for (int i = 0; i < kBubbleCount; ++i) images[kFirstBubble + i] = Bubble(3 + 2 * i);
    images[kCartridge] = Cartridge();
    for (int i = 0; i < 10; ++i) images[kFirstDigit + i] = Glyph(DigitGlyphs()[i]);
    for (int i = 0; i < 26; ++i) images[kFirstLetter + i] = Glyph(LetterGlyphs()[i]);
    for (int i = 0; i < 24; ++i) images[kFirstPunctuation + i] = Glyph(PunctuationGlyphs()[i]);
    for (int i = 0; i < kSubmarineFrames; ++i) images[kFirstSubmarine + i] = SubmarineFrame(SubmarinePhase(i));

    // The drawing functions choose their own sizes, so compare them with the table here: the game
    // addresses images by index and relies on fixed sizes. One mismatch in width or height stops
    // the whole run.
    const std::vector<ImageSlot> slots = LibrarySlots();
    for (int i = 0; i < kImageCount; ++i)
        if (images[i].width != slots[i].width || images[i].height != slots[i].height)
            throw std::logic_error("library image " + std::to_string(i) + " has the wrong size");
    return images;
}

// Digits, letters and punctuation occupy the unbroken run 282 to 341, so two comparisons pick them
// out.
Colour LibraryMatte(int index) {
    // Glyphs sit on the light water near the top of the screen; everything else swims deeper.
    if (index >= layout::kFirstDigit && index < layout::kFirstSubmarine) return Hex(0x2E7AAE);
    return Hex(0x1C4E74);
}
