#pragma once
// A TrueType face for the outlined texts of the still screens, rendered without
// anti-aliasing into ink masks that the caller draws in palette colours.
#include "engine/PaletteTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TGKFont {
  public:
    // Opens the font from bytes that stay alive as long as the font (an embedded resource),
    // at the point size whose cell height (ascent + descent) is cellHeight pixels.
    // Raises Exception when the bytes are not a usable font.
    TGKFont(std::span<const uint8_t> ttf, int cellHeight);
    ~TGKFont();
    TGKFont(const TGKFont&) = delete;
    TGKFont& operator=(const TGKFont&) = delete;

    struct Mask {
        int Width = 0;
        int Height = 0;
        std::vector<uint8_t> Ink; // Width x Height, 1 where the text has a pixel
    };

    // The size of Text (Windows-1252) as a left- and top-aligned box: X width, Y height.
    TPoint Measure(const std::string& text) const;
    // The text's pixels in a box whose top-left corner is the box's of Measure.
    Mask Render(const std::string& text) const;
    int CellHeight() const;
    int PointSize() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};
