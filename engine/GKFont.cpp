// The outline font on SDL2_ttf.
#include "engine/GKFont.h"

#include "engine/Exception.h"
#include "engine/Windows1252.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

namespace {

// The largest size we try when looking for the cell height.
constexpr int kMaxPointSize = 400;

// FreeType's library, which SDL_ttf shares between all fonts, takes fonts in and lets them go
// one thread at a time (a clip is drawn on a thread of its own, with fonts of its own); each
// font is then drawn by the one thread that owns it.
std::mutex& OpeningFonts() {
    static std::mutex opening;
    return opening;
}

} // namespace

// Texts are laid out here, one glyph after the other by its advance, as Windows draws them:
// no kerning, no shaping. SDL_ttf would shape with HarfBuzz where it is built with it (Debian's
// is, the Windows and browser builds are not), and glyphs would land a pixel apart.
struct TGKFont::Impl {
    // One character's glyph: its ink, placed relative to the pen and the cell's top, and its
    // box and advance as FreeType gives them.
    struct Glyph {
        int originX = 0, originY = 0; // where the ink's top-left pixel lies
        int inkWidth = 0, inkHeight = 0;
        std::vector<uint8_t> ink;
        int boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
        int advance = 0;
    };
    // A text's box relative to the pen's start at the cell's top, and each glyph's pen.
    struct Layout {
        int left = 0, top = 0, right = 0, bottom = 0;
        std::vector<std::pair<const Glyph*, int>> glyphs;
    };

    bool engineStarted = false;
    TTF_Font* font = nullptr;
    int pointSize = 0;
    std::array<std::unique_ptr<Glyph>, 256> glyphs; // by Windows-1252 byte, made when first used

    ~Impl() {
        const std::lock_guard<std::mutex> opening(OpeningFonts());
        if (font) TTF_CloseFont(font);
        if (engineStarted) TTF_Quit();
    }

    const Glyph& GlyphOf(uint8_t byte) {
        std::unique_ptr<Glyph>& glyph = glyphs[byte];
        if (!glyph) glyph = std::make_unique<Glyph>(MakeGlyph(engine::Windows1252CodePoint(byte)));
        return *glyph;
    }

    Glyph MakeGlyph(uint32_t code) const {
        Glyph glyph;
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        if (TTF_GlyphMetrics32(font, code, &minX, &maxX, &minY, &maxY, &glyph.advance) != 0)
            return glyph;
        const int ascent = TTF_FontAscent(font);
        glyph.boxLeft = minX;
        glyph.boxRight = maxX;
        glyph.boxTop = ascent - maxY;
        glyph.boxBottom = ascent - minY;
        // Solid rendering: an 8-bit surface, index 0 the background and index 1 the ink, with
        // no in-between shades that would need blending on an 8-bit screen. The surface
        // starts at the pen, or further left (above) where the glyph reaches beyond it.
        SDL_Surface* surface = TTF_RenderGlyph32_Solid(font, code, SDL_Color{255, 255, 255, 255});
        if (!surface) return glyph; // a blank
        glyph.originX = std::min(0, glyph.boxLeft);
        glyph.originY = std::min(0, glyph.boxTop);
        glyph.inkWidth = surface->w;
        glyph.inkHeight = surface->h;
        glyph.ink.resize(static_cast<size_t>(surface->w) * surface->h);
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(surface->pixels) +
                              static_cast<ptrdiff_t>(y) * surface->pitch;
            for (int x = 0; x < surface->w; ++x)
                glyph.ink[static_cast<size_t>(y) * surface->w + x] = row[x] != 0 ? 1 : 0;
        }
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
        return glyph;
    }

    // The box spans the pen's way and the cell's height, and every glyph's box beyond them.
    Layout Lay(const std::string& text) {
        Layout layout;
        layout.bottom = TTF_FontHeight(font);
        int pen = 0;
        for (const char c : text) {
            const Glyph& glyph = GlyphOf(static_cast<uint8_t>(c));
            layout.glyphs.emplace_back(&glyph, pen);
            layout.left = std::min(layout.left, pen + glyph.boxLeft);
            layout.right = std::max(layout.right, pen + glyph.boxRight);
            layout.top = std::min(layout.top, glyph.boxTop);
            layout.bottom = std::max(layout.bottom, glyph.boxBottom);
            pen += glyph.advance;
        }
        layout.right = std::max(layout.right, pen);
        return layout;
    }
};

TGKFont::TGKFont(std::span<const uint8_t> ttf, int cellHeight) : FImpl(std::make_unique<Impl>()) {
    const std::lock_guard<std::mutex> opening(OpeningFonts());
    if (TTF_Init() != 0) throw Exception(std::string("Font engine failed: ") + TTF_GetError());
    FImpl->engineStarted = true;
    // The stream closes with the font; the bytes themselves stay (an embedded resource).
    SDL_RWops* stream = SDL_RWFromConstMem(ttf.data(), static_cast<int>(ttf.size()));
    FImpl->font = stream ? TTF_OpenFontRW(stream, 1, cellHeight) : nullptr;
    if (!FImpl->font) throw Exception(std::string("Font could not be opened: ") + TTF_GetError());
    // The cell height grows with the size: take the largest size whose cell is cellHeight
    // (a Windows font of positive height cellHeight fills exactly that cell).
    int best = 1;
    for (int size = 1; size <= kMaxPointSize; ++size) {
        if (TTF_SetFontSize(FImpl->font, size) != 0) break;
        if (TTF_FontHeight(FImpl->font) > cellHeight) break;
        best = size;
    }
    FImpl->pointSize = best;
    TTF_SetFontSize(FImpl->font, best);
}

TGKFont::~TGKFont() = default;

int TGKFont::CellHeight() const {
    return TTF_FontHeight(FImpl->font);
}
int TGKFont::PointSize() const {
    return FImpl->pointSize;
}

TPoint TGKFont::Measure(const std::string& text) const {
    if (text.empty()) return {0, CellHeight()};
    const Impl::Layout layout = FImpl->Lay(text);
    return {layout.right - layout.left, layout.bottom - layout.top};
}

TGKFont::Mask TGKFont::Render(const std::string& text) const {
    Mask mask;
    if (text.empty()) return mask;
    const Impl::Layout layout = FImpl->Lay(text);
    mask.Width = layout.right - layout.left;
    mask.Height = layout.bottom - layout.top;
    mask.Ink.assign(static_cast<size_t>(mask.Width) * mask.Height, 0);
    for (const auto& [glyph, pen] : layout.glyphs) {
        const int left = pen + glyph->originX - layout.left;
        const int top = glyph->originY - layout.top;
        for (int y = 0; y < glyph->inkHeight; ++y)
            for (int x = 0; x < glyph->inkWidth; ++x)
                if (glyph->ink[static_cast<size_t>(y) * glyph->inkWidth + x] &&
                    left + x < mask.Width && top + y < mask.Height)
                    mask.Ink[static_cast<size_t>(top + y) * mask.Width + left + x] = 1;
    }
    return mask;
}
