#pragma once
// Turning drawn RGBA pictures into 8-bit palette pictures: counting colours, choosing a
// palette with libimagequant, and mapping pixels to the nearest palette entry.
#include "assets/Colour.h"
#include "assets/Raster.h"
#include "engine/PaletteTypes.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

struct Rgb8 {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb8&) const = default;
};

// Makes every pixel either fully transparent or fully opaque, as an 8-bit picture with a
// colour key needs: pixels at least half covered stay, their soft edge blended with `matte`
// (the colour they will mostly be seen against); the rest become transparent. Visible pixels
// are kept away from pure black, which means "transparent" in the game's palette.
void HardenEdges(RgbaImage& image, Colour matte);

// How often each opaque colour occurs, over any number of pictures.
class ColourCounter {
  public:
    void AddOpaquePixels(const RgbaImage& image, uint32_t weight = 1);
    size_t DistinctColours() const { return FCounts.size(); }
    // The counts in a fixed order (by colour), so the quantiser sees the same input every run.
    std::vector<std::pair<uint32_t, uint32_t>> Sorted() const;

  private:
    std::unordered_map<uint32_t, uint32_t> FCounts;
};

// Chooses at most `maxColours` colours for the counted ones, the `fixed` colours among them.
std::vector<Rgb8> QuantizeColours(const ColourCounter& counter, int maxColours,
                                  const std::vector<Rgb8>& fixed, int speed);

// Nearest palette entry among entries firstIndex ... 255.
class NearestColour {
  public:
    NearestColour(const TPalette& palette, int firstIndex);
    uint8_t Exact(Rgb8 colour);
    // For dithering: looks up a 6-bit-per-channel grid, filled as it is used.
    uint8_t Approximate(int r, int g, int b);
    const TPaletteEntry& Entry(uint8_t index) const { return FPalette[index]; }

  private:
    uint8_t Search(int r, int g, int b) const;

    TPalette FPalette;
    int FFirst;
    std::unordered_map<uint32_t, uint8_t> FExact;
    std::vector<int16_t> FGrid;
};

// Palette indices, width bytes per row, top row first. Transparent pixels become 0.
std::vector<uint8_t> RemapExact(const RgbaImage& image, NearestColour& nearest);
// The same with Floyd-Steinberg error diffusion of the given strength (0 ... 1) among the
// opaque pixels.
std::vector<uint8_t> RemapDithered(const RgbaImage& image, NearestColour& nearest, double strength);

// Darkest first, so that palettes read in order and the darkest colour takes index 0.
void SortByBrightness(std::vector<Rgb8>& colours);

TPalette ToPalette(const std::vector<Rgb8>& colours, uint8_t flags);
