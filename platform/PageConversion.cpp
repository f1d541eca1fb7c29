/*
 * Builds a colour table from the palette once, then turns page rows into 32-bit pixels through it.
 * Both pitches count bytes, not pixels, so the output row is found through a byte pointer.
 */
#include "platform/PageConversion.h"

#include <cstddef>
#include <cstring>

namespace platform {

PixelLookup BuildArgbLookup(const TPalette& palette) {
    PixelLookup lookup{};
    // The top byte makes the pixel opaque: red 255, green 128, blue 0 gives 0xFFFF8000.
    for (int i = 0; i < 256; ++i)
        lookup[i] = 0xFF000000u | (uint32_t{palette[i].peRed} << 16) |
                    (uint32_t{palette[i].peGreen} << 8) | palette[i].peBlue;
    return lookup;
}

void ConvertPage(const uint8_t* page, int pagePitch, int width, int height, const PixelLookup& lookup,
                 uint32_t* out, int outPitchBytes) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = page + static_cast<ptrdiff_t>(y) * pagePitch;
        auto* dst = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) +
                                                static_cast<ptrdiff_t>(y) * outPitchBytes);
        int x = 0;
        // Eight indices per load: the lookups, not the index reads, then set the pace.
        for (; x + 8 <= width; x += 8) {
            uint64_t indices;
            // memcpy because the row may not be aligned for a 64-bit read.
            std::memcpy(&indices, src + x, 8);
            for (int i = 0; i < 8; ++i) dst[x + i] = lookup[(indices >> (8 * i)) & 0xFF];
        }
        // The remaining width % 8 pixels.
        for (; x < width; ++x) dst[x] = lookup[src[x]];
    }
}

} // namespace platform
