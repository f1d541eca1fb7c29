#pragma once
// Pictures while they are drawn (a cairo surface) and once drawn (straight-alpha RGBA pixels).
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // red, green, blue, alpha per pixel, top row first

    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// A transparent cairo image surface with its drawing context.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return FContext; }
    cairo_surface_t* Surface() const { return FSurface; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    RgbaImage ToRgba() const;

private:
    int FWidth;
    int FHeight;
    cairo_surface_t* FSurface;
    cairo_t* FContext;
};

// A cairo surface showing the RGBA pixels (for previews and for drawing one picture into another).
cairo_surface_t* SurfaceFromRgba(const RgbaImage& image);
void WritePng(cairo_surface_t* surface, const std::string& path);
// The picture as the bytes of a PNG file.
std::vector<uint8_t> EncodePng(const RgbaImage& image);
