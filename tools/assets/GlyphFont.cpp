#include "assets/GlyphFont.h"

#include "assets/Colour.h"
#include "assets/TextArt.h"

RgbaImage Glyph(const GlyphBox& box) {
    Canvas canvas(box.width, box.height);
    cairo_t* cr = canvas.cr();
    // The dark edge is one pixel wide all round, so the letter shape gets the box less a pixel.
    // The stroke covers three quarters of that pixel: straight edges still show, while the
    // corner pixels of square shapes ("I", "-", ".") stay transparent.
    constexpr double kEdge = 1.0;
    constexpr double kStroke = 1.5;
    cairo_path_t* path = GlyphOutline(cr, box.text, kEdge, kEdge, box.width - 2 * kEdge, box.height - 2 * kEdge);
    cairo_append_path(cr, path);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, kStroke);
    SetColour(cr, Hex(0x3C1A04));
    cairo_stroke_preserve(cr);
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, kEdge, 0, box.height - kEdge);
    AddStop(gold, 0.0, Hex(0xFFF8C4));
    AddStop(gold, 0.38, Hex(0xFFD23C));
    AddStop(gold, 0.52, Hex(0xD88A14));
    AddStop(gold, 0.7, Hex(0xF2B230));
    AddStop(gold, 1.0, Hex(0xFFE27A));
    cairo_set_source(cr, gold);
    cairo_pattern_destroy(gold);
    cairo_fill(cr);
    cairo_path_destroy(path);
    return canvas.ToRgba();
}
