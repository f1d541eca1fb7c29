#pragma once
// An 8-bit palette bitmap read from a Windows bitmap file (the layer pictures) or from a
// bitmap resource (information header, colour table and pixels, without the file header).
#include "engine/PaletteTypes.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class TBitmap {
  public:
    // Parse a whole ".bmp" file / a resource-form bitmap. Only uncompressed 8-bit bitmaps are
    // accepted; anything else, or a truncated one, raises EInvalidGraphic.
    void LoadFromBitmapFile(std::span<const uint8_t> file);
    void LoadFromDib(std::span<const uint8_t> dib);
    // The bitmap resource of this executable with the given name (case ignored), or the
    // picture a delta resource makes of its base (assets/PictureDelta.h).
    void LoadFromResourceName(std::string_view name);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // The colour table as palette entries (red, green, blue, flags 0).
    const TPalette& Palette() const { return FPalette; }
    // Palette indices, top row first, Width() bytes per row.
    const std::vector<uint8_t>& Pixels() const { return FPixels; }
    uint8_t Pixel(int x, int y) const { return FPixels[static_cast<size_t>(y) * FWidth + x]; }

  private:
    void LoadDib(std::span<const uint8_t> dib, std::span<const uint8_t> pixelData,
                 bool pixelsFollowTable);

    int FWidth = 0;
    int FHeight = 0;
    TPalette FPalette{};
    std::vector<uint8_t> FPixels;
};

// Writes an uncompressed bottom-up 8-bit bitmap file (with file header) or resource (without).
std::vector<uint8_t> EncodeBitmapFile(int width, int height, const TPalette& palette,
                                      std::span<const uint8_t> topDownPixels);
std::vector<uint8_t> EncodeDib(int width, int height, const TPalette& palette,
                               std::span<const uint8_t> topDownPixels);
