#pragma once
// A page of the game as the pictures a clip is made of: through its palette into 32-bit pixels
// exactly as presentation converts it (platform/PageConversion.h), or into the Y, U and V
// planes a video codec takes; at its size or pixel-doubled, every game pixel a sharp square.
#include "engine/PaletteTypes.h"

#include <array>
#include <cstdint>

namespace clips {

// The palette as video colours: each entry's Y, U and V (ITU-R BT.601, limited range, as the
// clip's video track declares).
struct YuvPalette {
    std::array<uint8_t, 256> y{}, u{}, v{};
};
YuvPalette ToYuv(const TPalette& palette);

struct YuvPlanes {
    uint8_t* y = nullptr;
    uint8_t* u = nullptr;
    uint8_t* v = nullptr;
    int yStride = 0;
    int uvStride = 0;
};

// A video codec's pictures are made of blocks of 16x16 pixels: of the game's pixels, 16 / scale
// square. A map of them, row by row, 1 for a block to code, 0 for one that stays as it was.
constexpr int kCodedBlock = 16;
int BlockColumns(int scale);
int BlockRows(int scale);

// Marks the blocks in which `page` differs from `before` (both 640x480, pitch 640): the only
// ones an encoder needs to look at.
void MarkChangedBlocks(const uint8_t* page, const uint8_t* before, int scale, uint8_t* map);

// The 640x480 page (pitch 640) into planes of 640 * scale by 480 * scale with 4:2:0 colour;
// only the blocks `map` marks, or all where it is null. Pixel-doubled, each game pixel has
// exactly one colour sample, so no colour bleeds between neighbours; at its own size each
// colour sample is the mean of four pixels.
void PageToYuv(const uint8_t* page, const YuvPalette& palette, int scale, const YuvPlanes& out,
               const uint8_t* map = nullptr);

// The page into 0xAARRGGBB pixels, 640 * scale wide (rows `stride` pixels apart).
void PageToArgb(const uint8_t* page, const TPalette& palette, int scale, uint32_t* out, int stride);

} // namespace clips
