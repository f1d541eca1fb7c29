#include "engine/GKSurface.h"

#include "engine/Exception.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// One palette object for every surface: blits between surfaces with the same palette object
// never remap, and our own copies ignore palettes altogether. One per thread: SDL counts a
// palette's users without atomics, so games replayed side by side (the score service) must
// not share one.
SDL_Palette* SharedPalette() {
    // Let go when the thread ends; SDL frees it once the last surface using it is gone.
    struct ThreadPalette {
        SDL_Palette* palette = SDL_AllocPalette(256);
        ~ThreadPalette() { SDL_FreePalette(palette); }
    };
    thread_local ThreadPalette shared;
    return shared.palette;
}

// The keyed row copy, sixteen pixels at a time as one vector blend (SSE2, NEON, WebAssembly
// SIMD), then the rest one by one. Written out with vectors: the plain loop vectorises on GCC
// for x86 and ARM, but not on every compiler and target (Clang's WebAssembly cost model keeps
// it scalar), and the loop with `if (s != key)` vectorises nowhere.
void CopyRowKeyed(uint8_t* __restrict d, const uint8_t* __restrict s, int n, uint8_t key) {
    int i = 0;
#if defined(__GNUC__) // GCC and Clang vector extensions
    using Bytes16 = uint8_t __attribute__((vector_size(16)));
    for (; i + 16 <= n; i += 16) {
        Bytes16 source, target;
        std::memcpy(&source, s + i, 16);
        std::memcpy(&target, d + i, 16);
        const Bytes16 transparent = reinterpret_cast<Bytes16>(source == key); // all ones or zero
        target = (source & ~transparent) | (target & transparent);
        std::memcpy(d + i, &target, 16);
    }
#endif
    for (; i < n; ++i) {
        const uint8_t v = s[i];
        d[i] = v != key ? v : d[i];
    }
}

} // namespace

TGKSurface::TGKSurface(int width, int height) : FWidth(width), FHeight(height) {
    // An empty image is legal; it keeps its zero size over a one-pixel store.
    if (width >= 0 && height >= 0 && width <= 32768 && height <= 32768)
        FSurface = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 8,
                                                  SDL_PIXELFORMAT_INDEX8);
    if (!FSurface)
        throw EGKSurface("Could not create memory surface (" + std::to_string(width) + ", " +
                         std::to_string(height) + ")");
    SDL_SetSurfacePalette(FSurface, SharedPalette());
    FPixels = static_cast<uint8_t*>(FSurface->pixels);
    FPitch = FSurface->pitch;
    Erase(0);
}

TGKSurface::~TGKSurface() {
    SDL_FreeSurface(FSurface);
}

void TGKSurface::Erase(uint8_t index) {
    if (!FDraws) return;
    std::memset(FPixels, index, static_cast<size_t>(FSurface->pitch) * FSurface->h);
}

void TGKSurface::FillRect(const TRect& rect, uint8_t index) {
    if (!FDraws) return;
    const int left = std::max(rect.Left, 0), right = std::min(rect.Right, FWidth);
    if (left >= right) return;
    for (int y = std::max(rect.Top, 0); y < std::min(rect.Bottom, FHeight); ++y)
        std::memset(Row(y) + left, index, static_cast<size_t>(right - left));
}

void BlitIndexed(uint8_t* dst, int dstPitch, int dstWidth, int dstHeight, int x, int y,
                 const uint8_t* src, int srcPitch, int srcWidth, int srcHeight, bool transparent,
                 uint8_t colorKey) {
    // Clip the destination rectangle [x, x + w) x [y, y + h) against the surface and move the
    // source start by what was cut away on the left and top.
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + srcWidth, dstWidth);
    const int bottom = std::min(y + srcHeight, dstHeight);
    if (left >= right || top >= bottom) return;
    const int width = right - left;
    const uint8_t* s = src + static_cast<ptrdiff_t>(top - y) * srcPitch + (left - x);
    uint8_t* d = dst + static_cast<ptrdiff_t>(top) * dstPitch + left;
    for (int row = top; row < bottom; ++row, s += srcPitch, d += dstPitch) {
        if (transparent)
            CopyRowKeyed(d, s, width, colorKey);
        else
            std::memcpy(d, s, width);
    }
}

void TGKSurface::Draw(int X, int Y, const TGKSurface& Source, bool Transparent) {
    if (!FDraws) return;
    BlitIndexed(FPixels, FPitch, FWidth, FHeight, X, Y, Source.FPixels, Source.FPitch,
                Source.FWidth, Source.FHeight, Transparent, Source.FColorKey);
}

void TGKSurface::BlitClip(int X, int Y, const TGKSurface& Source, TRect SourceRect,
                          bool Transparent) {
    if (!FDraws) return;
    // Keep the source rectangle inside the source surface first; what it loses on the left or
    // top moves the destination with it.
    if (SourceRect.Left < 0) {
        X -= SourceRect.Left;
        SourceRect.Left = 0;
    }
    if (SourceRect.Top < 0) {
        Y -= SourceRect.Top;
        SourceRect.Top = 0;
    }
    SourceRect.Right = std::min(SourceRect.Right, Source.FWidth);
    SourceRect.Bottom = std::min(SourceRect.Bottom, Source.FHeight);
    const int w = SourceRect.Right - SourceRect.Left;
    const int h = SourceRect.Bottom - SourceRect.Top;
    if (w <= 0 || h <= 0) return;
    const uint8_t* src = Source.Row(SourceRect.Top) + SourceRect.Left;
    BlitIndexed(FPixels, FPitch, FWidth, FHeight, X, Y, src, Source.FPitch, w, h, Transparent,
                Source.FColorKey);
}

void TGKSurface::WritePixels(int X, int Y, const uint8_t* pixels, int width, int height,
                             int pitch) {
    if (!FDraws) return;
    BlitIndexed(FPixels, FPitch, FWidth, FHeight, X, Y, pixels, pitch, width, height, false, 0);
}

bool SurfacesCollide(const TGKSurface& a, int ax, int ay, const TGKSurface& b, int bx, int by) {
    const int left = std::max(ax, bx);
    const int top = std::max(ay, by);
    const int right = std::min(ax + a.Width(), bx + b.Width());
    const int bottom = std::min(ay + a.Height(), by + b.Height());
    for (int y = top; y < bottom; ++y) {
        const uint8_t* ra = a.Row(y - ay);
        const uint8_t* rb = b.Row(y - by);
        for (int x = left; x < right; ++x)
            if (ra[x - ax] != a.ColorKey() && rb[x - bx] != b.ColorKey()) return true;
    }
    return false;
}
