/*
 * Turns a page of palette indices into video planes or 32-bit pixels by table lookup, so colours
 * are worked out once per palette rather than once per pixel. The map filled by MarkChangedBlocks
 * can be handed to PageToYuv, which then leaves the planes alone wherever a block is 0. A caller
 * that passes a map must therefore keep the same planes from frame to frame, and use the same
 * scale in both calls. No state is held between calls.
 */
#include "clips/ClipPicture.h"

#include "engine/Backend.h"
#include "platform/PageConversion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace clips {

namespace {

constexpr int kWidth = engine::kScreenWidth;
constexpr int kHeight = engine::kScreenHeight;

// Rounds to the nearest whole number and bounds it before narrowing, since a value outside 0 to
// 255 would otherwise wrap round to an unrelated shade.
uint8_t Clamp(double value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0l, 255l));
}

} // namespace

YuvPalette ToYuv(const TPalette& palette) {
    const platform::PixelLookup argb = platform::BuildArgbLookup(palette);
    YuvPalette yuv;
    for (int i = 0; i < 256; ++i) {
        const double r = (argb[i] >> 16) & 0xFF, g = (argb[i] >> 8) & 0xFF, b = argb[i] & 0xFF;
        // White comes to 16 + 219 = 235 and black to 16. The U weights add up to zero, as do the V
        // weights, so greys get 128 in both.
        yuv.y[i] = Clamp(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255);
        yuv.u[i] = Clamp(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255);
        yuv.v[i] = Clamp(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255);
    }
    return yuv;
}

// 40 columns at scale 1 and 80 at scale 2, both without remainder, so no block hangs over the
// picture's edge.
int BlockColumns(int scale) {
    return kWidth * scale / kCodedBlock;
}

int BlockRows(int scale) {
    return kHeight * scale / kCodedBlock;
}

void MarkChangedBlocks(const uint8_t* page, const uint8_t* before, int scale, uint8_t* map) {
    // A block's row of game pixels is 8 or 16 bytes: compared a word at a time.
    const int side = kCodedBlock / scale, columns = BlockColumns(scale);
    // The loop below only sets marks, so the last frame's must go first.
    std::memset(map, 0, static_cast<size_t>(columns * BlockRows(scale)));
    for (int y = 0; y < kHeight; ++y) {
        const uint8_t* now = page + static_cast<ptrdiff_t>(y) * kWidth;
        const uint8_t* then = before + static_cast<ptrdiff_t>(y) * kWidth;
        // At scale 2 a block is 8 game pixels high: row 17 falls in block row 2, whose marks begin
        // at 160.
        uint8_t* marks = map + static_cast<ptrdiff_t>(y / side) * columns;
        for (int x = 0; x < kWidth; x += 8) {
            uint64_t a, b;
            // Copied rather than read through a cast pointer, which would break the aliasing and
            // alignment rules.
            std::memcpy(&a, now + x, 8);
            std::memcpy(&b, then + x, 8);
            // Eight pixels never straddle two blocks, as a side is 8 or 16. One differing word in
            // any of its rows marks the block.
            if (a != b) marks[x / side] = 1;
        }
    }
}

void PageToYuv(const uint8_t* page, const YuvPalette& palette, int scale, const YuvPlanes& out,
               const uint8_t* map) {
    const int side = kCodedBlock / scale, columns = BlockColumns(scale);
    auto coded = [&](int row, int column) {
        return !map || map[static_cast<ptrdiff_t>(row / side) * columns + column] != 0;
    };
    if (scale == 2) {
        for (int row = 0; row < kHeight; ++row) {
            const uint8_t* source = page + static_cast<ptrdiff_t>(row) * kWidth;
            uint8_t* y = out.y + static_cast<ptrdiff_t>(2 * row) * out.yStride;
            uint8_t* u = out.u + static_cast<ptrdiff_t>(row) * out.uvStride;
            uint8_t* v = out.v + static_cast<ptrdiff_t>(row) * out.uvStride;
            for (int column = 0; column < columns; ++column) {
                if (!coded(row, column)) continue;
                for (int x = column * side; x < (column + 1) * side; ++x) {
                    const uint8_t index = source[x];
                    y[2 * x] = y[2 * x + 1] = palette.y[index];
                    u[x] = palette.u[index];
                    v[x] = palette.v[index];
                }
                // The line below repeats this block's 16 luma bytes only; copying the whole line
                // would cost time on skipped blocks.
                std::memcpy(y + out.yStride + 2 * column * side, y + 2 * column * side, 2 * side);
            }
        }
        return;
    }
    // Rows go in pairs, which share a line of colour samples. A block is 16 rows high here, so
    // both rows of a pair lie in the same one and testing the upper is enough.
    for (int row = 0; row < kHeight; row += 2) {
        const uint8_t* top = page + static_cast<ptrdiff_t>(row) * kWidth;
        const uint8_t* bottom = top + kWidth;
        uint8_t* y = out.y + static_cast<ptrdiff_t>(row) * out.yStride;
        uint8_t* u = out.u + static_cast<ptrdiff_t>(row / 2) * out.uvStride;
        uint8_t* v = out.v + static_cast<ptrdiff_t>(row / 2) * out.uvStride;
        for (int column = 0; column < columns; ++column) {
            if (!coded(row, column)) continue;
            for (int x = column * side; x < (column + 1) * side; x += 2) {
                const uint8_t a = top[x], b = top[x + 1], c = bottom[x], d = bottom[x + 1];
                y[x] = palette.y[a];
                y[x + 1] = palette.y[b];
                y[out.yStride + x] = palette.y[c];
                y[out.yStride + x + 1] = palette.y[d];
                // Adding 2 rounds to nearest: 100, 100, 101 and 101 give 404 / 4 = 101, where
                // plain division would give 100.
                u[x / 2] = static_cast<uint8_t>(
                    (palette.u[a] + palette.u[b] + palette.u[c] + palette.u[d] + 2) / 4);
                v[x / 2] = static_cast<uint8_t>(
                    (palette.v[a] + palette.v[b] + palette.v[c] + palette.v[d] + 2) / 4);
            }
        }
    }
}

void PageToArgb(const uint8_t* page, const TPalette& palette, int scale, uint32_t* out,
                int stride) {
    const platform::PixelLookup lookup = platform::BuildArgbLookup(palette);
    if (scale == 1) {
        // The pitch is passed on in bytes, while `stride` counts pixels.
        platform::ConvertPage(page, kWidth, kWidth, kHeight, lookup, out,
                              stride * static_cast<int>(sizeof(uint32_t)));
        return;
    }
    for (int row = 0; row < kHeight; ++row) {
        const uint8_t* source = page + static_cast<ptrdiff_t>(row) * kWidth;
        uint32_t* line = out + static_cast<ptrdiff_t>(2 * row) * stride;
        for (int x = 0; x < kWidth; ++x) line[2 * x] = line[2 * x + 1] = lookup[source[x]];
        // Copies the pixels alone, so any padding up to `stride` is left untouched.
        std::memcpy(line + stride, line, 2 * kWidth * sizeof(uint32_t));
    }
}

} // namespace clips
