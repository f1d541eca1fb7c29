#pragma once
// A display palette: 256 entries of red, green, blue and flags, one byte each (the layout of a
// Windows palette entry, which is also how the image library and the pictures store them).
#include <array>
#include <cstdint>

struct TPaletteEntry {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
    bool operator==(const TPaletteEntry&) const = default;
};

using TPalette = std::array<TPaletteEntry, 256>;

// A rectangle as left, top, right, bottom (right and bottom exclusive).
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    bool operator==(const TRect&) const = default;
};

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TPoint&) const = default;
};
