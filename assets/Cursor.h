#pragma once
// The crosshair cursor resource "AIM": bytes "ZCUR", then little-endian 16-bit width, height,
// hot-spot x and y, then width x height RGBA pixels, top row first.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct TCursorImage {
    int Width = 0;
    int Height = 0;
    int HotX = 0;
    int HotY = 0;
    std::vector<uint8_t> Rgba;
};

// Raises EInvalidGraphic for bytes that are not a whole cursor.
TCursorImage DecodeCursor(std::span<const uint8_t> bytes);
TCursorImage LoadCursorResource(std::string_view name);
