/*
 * Moves pictures between cairo's premultiplied 32-bit surfaces and straight-alpha RGBA bytes, and
 * writes them as PNG. A Canvas owns one surface and its context; ToRgba copies the drawn pixels
 * out, so the result outlives the Canvas. SurfaceFromRgba goes the other way, and EncodePng builds
 * on it to collect a PNG in memory.
 */
#include "assets/Raster.h"

#include <stdexcept>

Canvas::Canvas(int width, int height)
    : FWidth(width), FHeight(height),
      FSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      FContext(cairo_create(FSurface)) {
    // A context made for a failed surface carries that surface's error, so this one check covers
    // both creations.
    if (cairo_status(FContext) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo failed");
}

Canvas::~Canvas() {
    cairo_destroy(FContext);
    cairo_surface_destroy(FSurface);
}

RgbaImage Canvas::ToRgba() const {
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(FSurface);
    RgbaImage image{FWidth, FHeight, std::vector<uint8_t>(static_cast<size_t>(FWidth) * FHeight * 4)};
    const unsigned char* data = cairo_image_surface_get_data(FSurface);
    const int stride = cairo_image_surface_get_stride(FSurface);
    for (int y = 0; y < FHeight; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < FWidth; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint8_t* out = image.At(x, y);
            out[3] = static_cast<uint8_t>(a);
            // Fully transparent pixels keep the zeros the vector was filled with, and the
            // divisions by alpha below never see 0.
            if (a == 0) continue;
            // cairo keeps premultiplied colour; undo it with rounding.
            out[0] = static_cast<uint8_t>((((p >> 16) & 0xFF) * 255 + a / 2) / a);
            out[1] = static_cast<uint8_t>((((p >> 8) & 0xFF) * 255 + a / 2) / a);
            out[2] = static_cast<uint8_t>(((p & 0xFF) * 255 + a / 2) / a);
        }
    }
    return image;
}

// The caller owns the returned surface and must destroy it. Colours are premultiplied with
// rounding: 128 at alpha 128 becomes (16384 + 127) / 255 = 64, which ToRgba turns back into (64 *
// 255 + 64) / 128 = 128.
cairo_surface_t* SurfaceFromRgba(const RgbaImage& image) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            const uint32_t a = p[3];
            const auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

void WritePng(cairo_surface_t* surface, const std::string& path) {
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> EncodePng(const RgbaImage& image) {
    cairo_surface_t* surface = SurfaceFromRgba(image);
    std::vector<uint8_t> bytes;
    const cairo_write_func_t append = [](void* closure, const unsigned char* data,
                                         unsigned int length) {
        auto* out = static_cast<std::vector<uint8_t>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, append, &bytes);
    // Released before the status check, so that a failed encode frees the surface too.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot encode a PNG picture");
    return bytes;
}
