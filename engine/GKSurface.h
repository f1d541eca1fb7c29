#pragma once
// An 8-bit surface of palette indices: the back buffer, the front page, every image of the
// image library, the background layers and the memory surfaces of the screens. The pixels
// live in an SDL_Surface of SDL_PIXELFORMAT_INDEX8 that shares one palette object with every
// other surface, so SDL never remaps between them. The copies that run every frame are ours.
#include "engine/PaletteTypes.h"

#include <cstddef>
#include <cstdint>

struct SDL_Surface;

class TGKSurface {
  public:
    // A memory surface of the given size, filled with index 0. Raises EGKSurface
    // "Could not create memory surface (%d, %d)" when it cannot be made.
    TGKSurface(int width, int height);
    ~TGKSurface();
    TGKSurface(const TGKSurface&) = delete;
    TGKSurface& operator=(const TGKSurface&) = delete;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Pitch() const { return FPitch; }
    uint8_t* Pixels() { return FPixels; }
    const uint8_t* Pixels() const { return FPixels; }
    uint8_t* Row(int y) { return FPixels + static_cast<ptrdiff_t>(y) * FPitch; }
    const uint8_t* Row(int y) const { return FPixels + static_cast<ptrdiff_t>(y) * FPitch; }

    // The clip rectangle: always the whole surface.
    TRect ClipRect() const { return {0, 0, FWidth, FHeight}; }

    // The source colour key used by Draw and BlitClip when they are asked to be transparent.
    void SetColorKey(uint8_t index) { FColorKey = index; }
    uint8_t ColorKey() const { return FColorKey; }

    // Fills the whole surface with one palette index.
    void Erase(uint8_t index = 0);
    // Fills a rectangle with one palette index, clipped to the surface.
    void FillRect(const TRect& rect, uint8_t index);

    // Copies the whole Source with its top-left corner at (X, Y), clipped on all four sides
    // to this surface. With Transparent, source pixels equal to Source's colour key are skipped.
    void Draw(int X, int Y, const TGKSurface& Source, bool Transparent);

    // Copies SourceRect of Source so that its top-left corner lands at (X, Y), clipped on
    // every side; nothing is drawn when nothing is left.
    void BlitClip(int X, int Y, const TGKSurface& Source, TRect SourceRect, bool Transparent);

    // Writes a block of palette indices (rows `pitch` bytes apart) at (X, Y), clipped.
    void WritePixels(int X, int Y, const uint8_t* pixels, int width, int height, int pitch);

    SDL_Surface* sdlSurface() { return FSurface; }

    // A surface whose pictures nobody sees (a replay that only checks a round) may leave out
    // everything drawn onto it: Erase, Draw, BlitClip and WritePixels then do nothing.
    void SetDrawing(bool draws) { FDraws = draws; }

  private:
    SDL_Surface* FSurface = nullptr;
    uint8_t* FPixels = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    int FPitch = 0;
    uint8_t FColorKey = 0;
    bool FDraws = true;
};

// The pixel-precise collision test: true when the two surfaces, placed with their top-left
// corners at (ax, ay) and (bx, by), share a pixel position at which neither is its colour key.
// Only the overlap of the two rectangles is compared.
bool SurfacesCollide(const TGKSurface& a, int ax, int ay, const TGKSurface& b, int bx, int by);

// The clipped, optionally colour-keyed copy behind Draw and BlitClip, on raw rows.
void BlitIndexed(uint8_t* dst, int dstPitch, int dstWidth, int dstHeight, int x, int y,
                 const uint8_t* src, int srcPitch, int srcWidth, int srcHeight, bool transparent,
                 uint8_t colorKey);
