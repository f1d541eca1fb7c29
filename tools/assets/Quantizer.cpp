/*
 * Reduces RGBA art to palette indices. The steps fit together in order: HardenEdges makes each
 * pixel opaque or empty, ColourCounter tallies the opaque ones, QuantizeColours picks a palette
 * with libimagequant, SortByBrightness and ToPalette arrange it, and a Remap function turns pixels
 * into indices through NearestColour. Counting and remapping accept only alpha 255, and other
 * pixels get index 0. NearestColour fills its caches on demand, so using one object for many
 * images of a palette saves searches.
 */
#include "assets/Quantizer.h"

#include <libimagequant.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>

namespace {

// Packs red highest, so (0x12, 0x34, 0x56) becomes 0x123456; QuantizeColours unpacks it by the
// same shifts.
uint32_t Key(uint8_t r, uint8_t g, uint8_t b) { return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b; }

int Distance(int r1, int g1, int b1, int r2, int g2, int b2) {
    // Weighted for the eye: red counts more in warm colours, blue in cool ones.
    const int mean = (r1 + r2) / 2;
    // The result is a squared distance, good only for comparing. At a mean red of 200, a
    // difference of 10 costs 278 in red, 400 in green and 221 in blue.
    const int dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
    return (((512 + mean) * dr * dr) >> 8) + 4 * dg * dg + (((767 - mean) * db * db) >> 8);
}

uint8_t ToByte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0l, 255l)); }

} // namespace

void HardenEdges(RgbaImage& image, Colour matte) {
    const double mr = matte.r * 255, mg = matte.g * 255, mb = matte.b * 255;
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        uint8_t* p = &image.pixels[i];
        // Alpha 127 is cleared, colour included; alpha 128 is blended with the matte and made
        // opaque.
        if (p[3] < 128) {
            p[0] = p[1] = p[2] = p[3] = 0;
            continue;
        }
        const double a = p[3] / 255.0;
        double r = p[0] * a + mr * (1 - a), g = p[1] * a + mg * (1 - a), b = p[2] * a + mb * (1 - a);
        // Near-black turns into a very dark blue, never into the transparent black.
        r = std::max(r, 4.0);
        g = std::max(g, 6.0);
        b = std::max(b, 12.0);
        p[0] = ToByte(r);
        p[1] = ToByte(g);
        p[2] = ToByte(b);
        p[3] = 255;
    }
}

void ColourCounter::AddOpaquePixels(const RgbaImage& image, uint32_t weight) {
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        const uint8_t* p = &image.pixels[i];
        // Soft pixels are not counted, so images should pass through HardenEdges first. The weight
        // lets a small picture count for more than its area.
        if (p[3] == 255) FCounts[Key(p[0], p[1], p[2])] += weight;
    }
}

std::vector<std::pair<uint32_t, uint32_t>> ColourCounter::Sorted() const {
    std::vector<std::pair<uint32_t, uint32_t>> entries(FCounts.begin(), FCounts.end());
    // Keys are unique, so sorting gives one fixed order that does not depend on how the map stores
    // them.
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<Rgb8> QuantizeColours(const ColourCounter& counter, int maxColours,
                                  const std::vector<Rgb8>& fixed, int speed) {
    std::vector<liq_histogram_entry> entries;
    for (const auto& [key, count] : counter.Sorted()) {
        liq_histogram_entry e;
        e.color = {static_cast<unsigned char>(key >> 16), static_cast<unsigned char>(key >> 8),
                   static_cast<unsigned char>(key), 255};
        e.count = count;
        entries.push_back(e);
    }
    liq_attr* attr = liq_attr_create();
    liq_set_max_colors(attr, maxColours);
    liq_set_speed(attr, speed);
    liq_histogram* histogram = liq_histogram_create(attr);
    // Fixed colours are reserved in the palette and use up places within maxColours.
    for (const Rgb8& c : fixed) liq_histogram_add_fixed_color(histogram, {c.r, c.g, c.b, 255}, 0);
    if (liq_histogram_add_colors(histogram, attr, entries.data(), static_cast<int>(entries.size()), 0) !=
        LIQ_OK)
        throw std::runtime_error("libimagequant refused the colour counts");
    liq_result* result = nullptr;
    if (liq_histogram_quantize(histogram, attr, &result) != LIQ_OK)
        throw std::runtime_error("libimagequant could not quantise");
    // The palette belongs to the result, so its colours are copied out before the result is
    // destroyed.
    const liq_palette* palette = liq_get_palette(result);
    std::vector<Rgb8> colours;
    for (unsigned i = 0; i < palette->count; ++i)
        colours.push_back({palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
    liq_result_destroy(result);
    liq_histogram_destroy(histogram);
    liq_attr_destroy(attr);
    return colours;
}

// The grid has one cell for each 6-bit red, green and blue, 262144 in all; -1 marks a cell not
// searched yet.
NearestColour::NearestColour(const TPalette& palette, int firstIndex)
    : FPalette(palette), FFirst(firstIndex), FGrid(64 * 64 * 64, -1) {}

uint8_t NearestColour::Search(int r, int g, int b) const {
    // Starting at FFirst keeps lower indices, such as a transparent 0, from being chosen. On a tie
    // the lowest index wins.
    int best = FFirst, bestDistance = 1 << 30;
    for (int i = FFirst; i < 256; ++i) {
        const TPaletteEntry& e = FPalette[i];
        const int d = Distance(r, g, b, e.peRed, e.peGreen, e.peBlue);
        if (d < bestDistance) bestDistance = d, best = i;
    }
    return static_cast<uint8_t>(best);
}

uint8_t NearestColour::Exact(Rgb8 c) {
    const auto [it, inserted] = FExact.try_emplace(Key(c.r, c.g, c.b), 0);
    // Only the first sight of a colour costs a search; later calls find the stored index.
    if (inserted) it->second = Search(c.r, c.g, c.b);
    return it->second;
}

uint8_t NearestColour::Approximate(int r, int g, int b) {
    // Carried dither errors can push a channel outside 0 ... 255, which would index past the grid
    // without the clamp.
    r = std::clamp(r, 0, 255) >> 2;
    g = std::clamp(g, 0, 255) >> 2;
    b = std::clamp(b, 0, 255) >> 2;
    int16_t& cell = FGrid[(r << 12) | (g << 6) | b];
    // Searches for the middle of the cell, not the colour that came first: 200 to 203 all use 202,
    // so the answer does not depend on call order.
    if (cell < 0) cell = Search(r << 2 | 2, g << 2 | 2, b << 2 | 2);
    return static_cast<uint8_t>(cell);
}

std::vector<uint8_t> RemapExact(const RgbaImage& image, NearestColour& nearest) {
    std::vector<uint8_t> out(static_cast<size_t>(image.width) * image.height, 0);
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t* p = &image.pixels[i * 4];
        if (p[3] == 255) out[i] = nearest.Exact({p[0], p[1], p[2]});
    }
    return out;
}

std::vector<uint8_t> RemapDithered(const RgbaImage& image, NearestColour& nearest, double strength) {
    const int w = image.width, h = image.height;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h, 0);
    // Errors carried to this row and the next, three channels per column with a border.
    std::vector<float> thisRow((w + 2) * 3, 0), nextRow((w + 2) * 3, 0);
    for (int y = 0; y < h; ++y) {
        // After the swap this buffer still holds the errors of the row just finished.
        std::fill(nextRow.begin(), nextRow.end(), 0.0f);
        const bool leftToRight = y % 2 == 0; // serpentine order avoids drifting streaks
        for (int n = 0; n < w; ++n) {
            const int x = leftToRight ? n : w - 1 - n;
            const uint8_t* p = image.At(x, y);
            // A transparent pixel keeps index 0 and passes no error on, so errors do not cross
            // gaps.
            if (p[3] != 255) continue;
            // Column x sits at x + 1; the border columns take errors pushed past either edge, so
            // no bounds check is needed.
            float* e = &thisRow[(x + 1) * 3];
            const float want[3] = {p[0] + e[0], p[1] + e[1], p[2] + e[2]};
            const uint8_t index = nearest.Approximate(std::lround(want[0]), std::lround(want[1]),
                                                      std::lround(want[2]));
            out[static_cast<size_t>(y) * w + x] = index;
            const TPaletteEntry& entry = nearest.Entry(index);
            const float got[3] = {float(entry.peRed), float(entry.peGreen), float(entry.peBlue)};
            const int ahead = leftToRight ? 1 : -1;
            for (int c = 0; c < 3; ++c) {
                // The limit stops one badly matched colour from smearing far. Wanting 200 and
                // getting 100 at strength 0.5 carries 24: 10.5 ahead, then 4.5, 7.5 and 1.5 to the
                // row below.
                const float err = std::clamp(want[c] - got[c], -48.0f, 48.0f) * static_cast<float>(strength);
                thisRow[(x + 1 + ahead) * 3 + c] += err * 7 / 16;
                nextRow[(x + 1 - ahead) * 3 + c] += err * 3 / 16;
                nextRow[(x + 1) * 3 + c] += err * 5 / 16;
                nextRow[(x + 1 + ahead) * 3 + c] += err * 1 / 16;
            }
        }
        std::swap(thisRow, nextRow);
    }
    return out;
}

void SortByBrightness(std::vector<Rgb8>& colours) {
    const auto luma = [](const Rgb8& c) { return 299 * c.r + 587 * c.g + 114 * c.b; };
    std::sort(colours.begin(), colours.end(), [&](const Rgb8& a, const Rgb8& b) {
        // Equal brightness falls through to red, green and blue, so the order is the same on every
        // run.
        if (luma(a) != luma(b)) return luma(a) < luma(b);
        return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b);
    });
}

TPalette ToPalette(const std::vector<Rgb8>& colours, uint8_t flags) {
    TPalette palette{};
    for (size_t i = 0; i < palette.size(); ++i) {
        // Unused entries repeat the last colour, so the list must not be empty.
        const Rgb8 c = i < colours.size() ? colours[i] : colours.back();
        palette[i] = {c.r, c.g, c.b, flags};
    }
    return palette;
}
