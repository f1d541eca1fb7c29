#pragma once
// The golden bitmap font of the score and clock: each glyph is the character's outline from
// DejaVu Sans Bold, stretched to fill its box, filled with gold and edged in dark brown.
#include "assets/LibraryLayout.h"
#include "assets/Raster.h"

RgbaImage Glyph(const GlyphBox& box);
