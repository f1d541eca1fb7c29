#pragma once
// Colours as cairo wants them (0 ... 1 per channel) and small helpers to set and mix them.
#include <cairo.h>

#include <cstdint>

struct Colour {
    double r = 0, g = 0, b = 0;
};

constexpr Colour Hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}
constexpr Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
constexpr Colour Shade(Colour c, double k) { return {c.r * k, c.g * k, c.b * k}; }

inline void SetColour(cairo_t* cr, Colour c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}
inline void AddStop(cairo_pattern_t* p, double offset, Colour c, double alpha = 1.0) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}
