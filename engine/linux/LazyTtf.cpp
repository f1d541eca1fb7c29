// The functions of SDL2_ttf that the outline font calls, standing in for the library on Linux:
// the first of them opens it (engine/LazyLibrary.h), so that a program that draws no text never
// loads it, FreeType and HarfBuzz. Without the library the font cannot be opened, as with bad
// font bytes.
#include "engine/LazyLibrary.h"

#include <SDL_ttf.h>

namespace {

engine::LazyLibrary ttf("libSDL2_ttf-2.0.so.0");

// Says why, as SDL's functions do, and gives their -1.
int Missing() {
    return SDL_SetError("%s", ttf.error().c_str());
}

} // namespace

int TTF_Init(void) {
    static const auto real = ttf.function<decltype(TTF_Init)>("TTF_Init");
    if (!real) return Missing();
    return real();
}

void TTF_Quit(void) {
    static const auto real = ttf.function<decltype(TTF_Quit)>("TTF_Quit");
    if (real) real();
}

TTF_Font* TTF_OpenFontRW(SDL_RWops* src, int freesrc, int ptsize) {
    static const auto real = ttf.function<decltype(TTF_OpenFontRW)>("TTF_OpenFontRW");
    if (real) return real(src, freesrc, ptsize);
    if (freesrc && src) SDL_RWclose(src);
    Missing();
    return nullptr;
}

void TTF_CloseFont(TTF_Font* font) {
    static const auto real = ttf.function<decltype(TTF_CloseFont)>("TTF_CloseFont");
    if (real) real(font);
}

int TTF_SetFontSize(TTF_Font* font, int ptsize) {
    static const auto real = ttf.function<decltype(TTF_SetFontSize)>("TTF_SetFontSize");
    return real ? real(font, ptsize) : -1;
}

int TTF_FontHeight(const TTF_Font* font) {
    static const auto real = ttf.function<decltype(TTF_FontHeight)>("TTF_FontHeight");
    return real ? real(font) : 0;
}

int TTF_FontAscent(const TTF_Font* font) {
    static const auto real = ttf.function<decltype(TTF_FontAscent)>("TTF_FontAscent");
    return real ? real(font) : 0;
}

int TTF_GlyphMetrics32(TTF_Font* font, Uint32 ch, int* minx, int* maxx, int* miny, int* maxy,
                       int* advance) {
    static const auto real = ttf.function<decltype(TTF_GlyphMetrics32)>("TTF_GlyphMetrics32");
    return real ? real(font, ch, minx, maxx, miny, maxy, advance) : -1;
}

SDL_Surface* TTF_RenderGlyph32_Solid(TTF_Font* font, Uint32 ch, SDL_Color fg) {
    static const auto real =
        ttf.function<decltype(TTF_RenderGlyph32_Solid)>("TTF_RenderGlyph32_Solid");
    return real ? real(font, ch, fg) : nullptr;
}
