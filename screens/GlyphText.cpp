// The score and the clock in the golden glyph font of the image library.
#include "screens/GlyphTable.h"
#include "shell/MainUnit.h"

namespace {

// Walks Text from X: each glyph is centred in the 29-pixel line below Y and followed by one
// blank column; a character without a glyph moves the pen by 10. Returns the column after
// the text.
int32_t GlyphPass(TGKScreen& screen, int32_t X, int32_t Y, const std::string& Text,
                  bool MeasureOnly) {
    for (const char c : Text) {
        const int image = GlyphImages[static_cast<uint8_t>(c)];
        if (image == kNoGlyph) {
            X += kMissingGlyphAdvance;
            continue;
        }
        const TGKSurface& glyph = screen.ImageSurface(image);
        if (!MeasureOnly)
            screen.BackSurface().Draw(X, Y + (kGlyphLineHeight - glyph.Height()) / 2, glyph, true);
        X += glyph.Width() + 1;
    }
    return X;
}

// The font has capital letters only.
std::string Capitals(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

void TAAForm::DrawGlyphText(int32_t X, int32_t Y, const std::string& Text, bool RightAlign) {
    const std::string capitals = Capitals(Text);
    if (RightAlign) {
        const int32_t end = GlyphPass(GKScreen, X, Y, capitals, true);
        X -= end - X;
    }
    GlyphPass(GKScreen, X, Y, capitals, false);
}

int32_t TAAForm::MeasureGlyphText(const std::string& Text) {
    return GlyphPass(GKScreen, 0, 0, Capitals(Text), true);
}

void TAAForm::DrawCentredGlyphText(int32_t CentreX, int32_t Y, const std::string& Text) {
    const std::string capitals = Capitals(Text);
    const int32_t width = GlyphPass(GKScreen, 0, Y, capitals, true);
    GlyphPass(GKScreen, CentreX - width / 2, Y, capitals, false);
}
