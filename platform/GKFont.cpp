// The outline font on SDL2_ttf.
#include "platform/GKFont.h"

#include "platform/Exception.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Code points of Windows-1252 0x80 ... 0x9F; everything else equals its Latin-1 code point.
constexpr std::array<uint16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The largest size we try when looking for the cell height.
constexpr int kMaxPointSize = 400;

} // namespace

std::string Windows1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        AppendUtf8(out, byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : byte);
    }
    return out;
}

struct TGKFont::Impl {
    bool engineStarted = false;
    TTF_Font* font = nullptr;
    int pointSize = 0;

    ~Impl() {
        if (font) TTF_CloseFont(font);
        if (engineStarted) TTF_Quit();
    }
};

TGKFont::TGKFont(std::span<const uint8_t> ttf, int cellHeight) : FImpl(std::make_unique<Impl>()) {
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
    // Windows draws text without kerning pairs.
    TTF_SetFontKerning(FImpl->font, 0);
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
    int width = 0, height = 0;
    if (TTF_SizeUTF8(FImpl->font, Windows1252ToUtf8(text).c_str(), &width, &height) != 0)
        return {0, CellHeight()};
    return {width, height};
}

TGKFont::Mask TGKFont::Render(const std::string& text) const {
    Mask mask;
    if (text.empty()) return mask;
    // Solid rendering: an 8-bit surface, index 0 the background and index 1 the ink, with no
    // in-between shades that would need blending on an 8-bit screen.
    SDL_Surface* surface = TTF_RenderUTF8_Solid(FImpl->font, Windows1252ToUtf8(text).c_str(),
                                                SDL_Color{255, 255, 255, 255});
    if (!surface) return mask; // nothing visible (only blanks) or no glyphs at all
    mask.Width = surface->w;
    mask.Height = surface->h;
    mask.Ink.resize(static_cast<size_t>(mask.Width) * mask.Height);
    SDL_LockSurface(surface);
    for (int y = 0; y < mask.Height; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) +
                          static_cast<ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < mask.Width; ++x)
            mask.Ink[static_cast<size_t>(y) * mask.Width + x] = row[x] != 0 ? 1 : 0;
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return mask;
}
