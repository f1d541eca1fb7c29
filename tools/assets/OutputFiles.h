#pragma once
// Writes the generated assets in the game's formats.
#include "assets/Generator.h"

#include <string>
#include <vector>

// The "AIM" cursor: "ZCUR", width, height, hot spot x and y (16-bit little-endian each), then
// width x height straight-alpha RGBA pixels, top row first.
std::vector<uint8_t> EncodeCursor(const RgbaImage& image, int hotX, int hotY);

// A Windows icon file holding the given PNG files, one entry each (PNG entries are what
// Windows Vista and later read for every size).
std::vector<uint8_t> EncodeIco(const std::vector<std::vector<uint8_t>>& pngFiles, const std::vector<int>& sizes);

// The game's files, and the desktop icons under icons/: the hicolor theme's
// icons/hicolor/NxN/apps/zandrel.png and the Windows icon icons/zandrel.ico.
void WriteOutputFiles(const GeneratedAssets& assets, const std::string& directory);
