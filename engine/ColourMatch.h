#pragma once
// Drawing a picture "through the canvas" onto an 8-bit surface: each of its colours becomes
// the nearest entry of the palette in force.
#include "engine/PaletteTypes.h"

#include <array>
#include <cstdint>

using TColourMap = std::array<uint8_t, 256>;

// The entry of `palette` nearest to the colour; an exact colour gives its first entry.
uint8_t NearestEntry(const TPalette& palette, uint8_t red, uint8_t green, uint8_t blue);

// For every entry of `colours`, the nearest entry of `target`. Where `target` holds the same
// colour at the same index, that index carries over unchanged, so a picture drawn under its
// own palette keeps its pixels even where the palette repeats a colour.
TColourMap MatchColours(const TPalette& colours, const TPalette& target);
