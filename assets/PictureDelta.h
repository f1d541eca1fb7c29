#pragma once
// A picture stored as its differences from another picture resource: the translated full-screen
// pictures, which share size and palette with the German ones and differ from them only where
// their texts are. It costs a small part of a whole picture.
//
// Format: "ZDLT"; the base resource's name (one length byte, then the characters); the number
// of pixels (32-bit little-endian); then runs until every pixel is covered, each run being a
// count of pixels kept from the base, a count of pixels replaced, and the replacing palette
// indices. Counts are unsigned LEB128 (7 bits a byte, low bits first). Pixels run top row first.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

bool IsPictureDelta(std::span<const uint8_t> bytes);

// The name of the resource the delta applies to. Raises EInvalidGraphic when the bytes are no
// delta.
std::string PictureDeltaBase(std::span<const uint8_t> delta);

// Replaces the changed pixels of the base picture's `pixels` (top row first). Raises
// EInvalidGraphic, leaving the pixels in an unspecified state, when the delta is damaged or
// made for a picture of another size.
void ApplyPictureDelta(std::span<const uint8_t> delta, std::vector<uint8_t>& pixels);

std::vector<uint8_t> EncodePictureDelta(std::string_view baseName,
                                        std::span<const uint8_t> basePixels,
                                        std::span<const uint8_t> pixels);
