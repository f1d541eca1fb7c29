// Texts on the still screens: Liberation Sans (Arial's metrics) in a 28-pixel cell, with a
// one-pixel black outline so they stand out on any picture.
#include "assets/Resources.h"
#include "engine/GKFont.h"
#include "shell/MainUnit.h"

#include <algorithm>

namespace {

constexpr int kOutlineCellHeight = 28;
constexpr int kFooterCellHeight = 18;

// The black copies around the text, in the order they are drawn.
constexpr TPoint kOutlineOffsets[9] = {{-1, 0}, {-1, -1}, {-1, 1}, {0, 0}, {0, -1},
                                       {0, 1},  {1, 0},   {1, -1}, {1, 1}};

// Paints the ink of Mask with its top-left corner at (X, Y) in one palette index, inside the
// clip box (X, Y) ... (X + ClipWidth, Y + ClipHeight) and the surface.
void PaintInk(TGKSurface& surface, int X, int Y, const TGKFont::Mask& mask, int clipWidth,
              int clipHeight, uint8_t index) {
    const int left = std::max(X, 0);
    const int top = std::max(Y, 0);
    const int right = std::min({X + mask.Width, X + clipWidth, surface.Width()});
    const int bottom = std::min({Y + mask.Height, Y + clipHeight, surface.Height()});
    for (int y = top; y < bottom; ++y) {
        const uint8_t* ink = &mask.Ink[static_cast<size_t>(y - Y) * mask.Width];
        uint8_t* row = surface.Row(y);
        for (int x = left; x < right; ++x)
            if (ink[x - X]) row[x] = index;
    }
}

// Text in `font` with the outline, in a Windows colour value.
void DrawOutlined(TAAForm& form, TGKFont& font, int32_t X, int32_t Y, const std::string& Text,
                  uint32_t Colour) {
    const TPoint box = font.Measure(Text);
    const TGKFont::Mask mask = font.Render(Text);
    TGKScreen& screen = form.GKScreen;

    // A Windows colour value: red in the low byte, then green, then blue.
    const uint8_t red = Colour & 0xFF, green = (Colour >> 8) & 0xFF, blue = (Colour >> 16) & 0xFF;
    const uint8_t black = screen.MatchColor(0, 0, 0);
    const uint8_t ink = screen.MatchColor(red, green, blue);

    TGKSurface& back = screen.BackSurface();
    for (const TPoint& offset : kOutlineOffsets)
        PaintInk(back, X + offset.X, Y + offset.Y, mask, box.X, box.Y, black);
    PaintInk(back, X, Y, mask, engine::kScreenWidth, engine::kScreenHeight, ink);
}

// The outline font in a cell height, loaded on first use.
TGKFont& Loaded(std::unique_ptr<TGKFont>& font, int cellHeight) {
    if (!font)
        font = std::make_unique<TGKFont>(FindResource(resource_names::kOutlineFont), cellHeight);
    return *font;
}

} // namespace

TPoint TAAForm::MeasureOutlinedText(const std::string& Text) {
    return Loaded(FOutlineFont, kOutlineCellHeight).Measure(Text);
}

TPoint TAAForm::MeasureFooterText(const std::string& Text) {
    return Loaded(FFooterFont, kFooterCellHeight).Measure(Text);
}

void TAAForm::DrawOutlinedText(int32_t X, int32_t Y, const std::string& Text, uint32_t Colour) {
    DrawOutlined(*this, Loaded(FOutlineFont, kOutlineCellHeight), X, Y, Text, Colour);
}

void TAAForm::DrawFooterText(int32_t X, int32_t Y, const std::string& Text, uint32_t Colour) {
    DrawOutlined(*this, Loaded(FFooterFont, kFooterCellHeight), X, Y, Text, Colour);
}
