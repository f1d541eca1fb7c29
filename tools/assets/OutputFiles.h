#pragma once
// Writes the generated assets in the game's formats.
#include "assets/Generator.h"

#include <string>
#include <vector>

// The "AIM" cursor: "ZCUR", width, height, hot spot x and y (16-bit little-endian each), then
// width x height straight-alpha RGBA pixels, top row first.
std::vector<uint8_t> EncodeCursor(const RgbaImage& image, int hotX, int hotY);

void WriteOutputFiles(const GeneratedAssets& assets, const std::string& directory);
