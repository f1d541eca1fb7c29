#pragma once
// A finished 8-bit picture: palette indices, `width` bytes per row, top row first.
#include "engine/PaletteTypes.h"

#include <cstdint>
#include <vector>

struct IndexedPicture {
    int width = 0;
    int height = 0;
    TPalette palette{};
    std::vector<uint8_t> pixels;
};
