#pragma once
// Text in the pictures, set in DejaVu Sans through cairo.
#include "assets/Colour.h"

#include <cairo.h>

#include <string>

// Sets DejaVu Sans (bold or regular) at `size` pixels, unhinted, for the text calls of cairo.
void SelectFont(cairo_t* cr, double size, bool bold);

// The outline of `text` (UTF-8) in DejaVu Sans Bold, stretched so that its ink fills the box
// (x, y, width, height) exactly. The caller owns the path.
cairo_path_t* GlyphOutline(cairo_t* cr, const std::string& text, double x, double y, double width,
                           double height);

enum class Align { Left, Centre, Right };

struct TextStyle {
    double size = 20;      // font size in pixels
    bool bold = true;
    Colour fill{1, 1, 1};
    Colour edge{0, 0, 0};
    double edgeWidth = 0;  // outline drawn outside the letters; 0 for none
    double shadow = 0;     // drop shadow offset; 0 for none
    cairo_pattern_t* fillPattern = nullptr; // replaces `fill` when set
};

// Draws `text` with its baseline at y, aligned to x. Returns its advance width.
double DrawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style,
                Align align = Align::Left);
double TextWidth(cairo_t* cr, const std::string& text, const TextStyle& style);

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(const Box& inner) const {
        return inner.left >= left && inner.top >= top && inner.right <= right &&
               inner.bottom <= bottom;
    }
    bool Overlaps(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// Where DrawText with these arguments puts ink: the letters with their edge and shadow, in
// user coordinates.
Box TextInk(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style,
            Align align = Align::Left);
