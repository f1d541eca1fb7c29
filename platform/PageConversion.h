#pragma once
// Turning the 8-bit page into 32-bit pixels for the screen: one lookup per pixel through a
// 256-entry table built from the palette in the texture's own pixel format.
#include "engine/PaletteTypes.h"

#include <array>
#include <cstdint>

namespace platform {

using PixelLookup = std::array<uint32_t, 256>;

// A table for the common 32-bit layout with alpha (or padding) in the top byte: 0xAARRGGBB.
PixelLookup BuildArgbLookup(const TPalette& palette);

// Converts a width x height page of palette indices into 32-bit pixels.
void ConvertPage(const uint8_t* page, int pagePitch, int width, int height,
                 const PixelLookup& lookup, uint32_t* out, int outPitchBytes);

} // namespace platform
