/*
 * Draws a side view of a submarine with Cairo in a space of 280 x 46 units. The parts are painted
 * from back to front, so each one hides the joints of those before it: stern planes, propeller,
 * tower, hull, then the details on the hull and tower. The phase affects only the propeller.
 * SubmarineFrame renders one phase to an image of its own, while DrawSubmarine works under
 * whatever transformation the caller has set.
 */
#include "assets/Submarine.h"

#include "assets/Colour.h"
#include "assets/TextArt.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
const Colour kInk = Hex(0x10141C);
const Colour kHull = Hex(0x5E7A6A);
const Colour kHullDark = Hex(0x2C3C38);
const Colour kHullLight = Hex(0xA8C0A0);
const Colour kRust = Hex(0x9A3A22);

// Replaces the current path with the hull's outline and paints nothing. Filling, clipping and
// stroking each use the path up, so DrawSubmarine calls this before every one of them.
void HullPath(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 22);
    cairo_curve_to(cr, 60, 14, 200, 13, 246, 17);
    cairo_curve_to(cr, 266, 19, 277, 25, 277, 30);
    cairo_curve_to(cr, 277, 36, 266, 41, 246, 42);
    cairo_curve_to(cr, 200, 44, 60, 44, 30, 37);
    cairo_curve_to(cr, 24, 34, 24, 25, 30, 22);
    cairo_close_path(cr);
}

// Sets a vertical gradient as the source, light at `top` and dark at `bottom`; callers pass
// roughly the vertical extent of the shape to be filled. The context keeps its own reference, so
// the pattern can be released at once.
void Shaded(cairo_t* cr, double top, double bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    AddStop(p, 0, kHullLight);
    AddStop(p, 0.3, kHull);
    AddStop(p, 0.75, kHullDark);
    AddStop(p, 1, Shade(kHullDark, 0.7));
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// Strokes the current path and clears it, which is why fills before it use cairo_fill_preserve.
// Ink remains the source colour afterwards.
void Outline(cairo_t* cr, double width = 1.2) {
    SetColour(cr, kInk);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void Propeller(cairo_t* cr, int phase) {
    const double hubX = 14, hubY = 29.5;
    // shaft
    cairo_rectangle(cr, hubX, hubY - 1.5, 14, 3);
    SetColour(cr, Hex(0x50585C));
    cairo_fill_preserve(cr);
    Outline(cr, 0.8);
    // three blades seen edge-on from the side: each is a leaf whose visible length is its
    // vertical reach, turning by a third of a revolution over the eleven phases
    const double turn = 2 * kPi / 3 * phase / 11.0;
    for (int blade = 0; blade < 3; ++blade) {
        const double a = turn + blade * 2 * kPi / 3;
        // y grows downwards, so a positive reach points down. At phase 0 the blades reach 13, -6.5
        // and -6.5 units.
        const double reach = 13 * std::cos(a);
        const double depth = std::sin(a); // > 0: towards the viewer
        const double width = 2.2 + 2.6 * std::abs(depth);
        cairo_save(cr);
        cairo_translate(cr, hubX, hubY);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -width, reach * 0.3, -width, reach * 0.8, 0, reach);
        cairo_curve_to(cr, width, reach * 0.8, width, reach * 0.3, 0, 0);
        cairo_close_path(cr);
        // A blade turned to the viewer is brighter: depth 0.87 gives 93 percent of the light
        // colour, -0.87 only 7 percent.
        SetColour(cr, Mix(Hex(0x8A6A2A), Hex(0xF0C860), 0.5 + 0.5 * depth));
        cairo_fill_preserve(cr);
        Outline(cr, 0.8);
        cairo_restore(cr);
    }
    // The hub comes last so that it covers the roots of all three blades.
    cairo_arc(cr, hubX, hubY, 3, 0, 2 * kPi);
    SetColour(cr, Hex(0xC8A048));
    cairo_fill_preserve(cr);
    Outline(cr, 0.8);
}

} // namespace

void DrawSubmarine(cairo_t* cr, int phase) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // rudder and stern planes behind the hull
    cairo_move_to(cr, 36, 22);
    cairo_line_to(cr, 24, 12);
    cairo_line_to(cr, 19, 12);
    cairo_line_to(cr, 22, 29);
    cairo_line_to(cr, 19, 45);
    cairo_line_to(cr, 24, 45);
    cairo_line_to(cr, 36, 37);
    cairo_close_path(cr);
    SetColour(cr, kHullDark);
    cairo_fill_preserve(cr);
    Outline(cr);
    Propeller(cr, phase);
    // conning tower with periscope and mast
    cairo_move_to(cr, 195, 4);
    cairo_line_to(cr, 195, 0.8);
    cairo_line_to(cr, 203, 0.8);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_move_to(cr, 182, 8);
    cairo_line_to(cr, 182, 2);
    cairo_stroke(cr);
    // The tower's foot at y = 18 lies below the hull's upper edge, so the hull painted later hides
    // the joint.
    cairo_move_to(cr, 150, 18);
    cairo_line_to(cr, 158, 5);
    cairo_curve_to(cr, 170, 3, 195, 3, 202, 6);
    cairo_line_to(cr, 206, 18);
    cairo_close_path(cr);
    Shaded(cr, 3, 18);
    cairo_fill_preserve(cr);
    Outline(cr);
    cairo_rectangle(cr, 166, 8, 22, 2);
    SetColour(cr, kHullDark);
    cairo_fill(cr);
    // hull
    HullPath(cr);
    Shaded(cr, 14, 44);
    cairo_fill(cr);
    // The clip cuts the stripe and seams, drawn over-long, to the curved hull. The inner save and
    // restore lift it again.
    cairo_save(cr);
    HullPath(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 37, 280, 9); // rust-red keel stripe
    SetColour(cr, kRust);
    cairo_fill(cr);
    // Overlaps the stripe, which starts at 37, by 0.2 units so that no hull colour shows between
    // them.
    cairo_rectangle(cr, 0, 36, 280, 1.2);
    SetColour(cr, Hex(0xE0D8B0));
    cairo_fill(cr);
    SetColour(cr, kHullDark, 0.8); // plate seams and rivets
    cairo_set_line_width(cr, 0.8);
    for (double x = 60; x < 260; x += 32) {
        cairo_move_to(cr, x, 14);
        cairo_line_to(cr, x - 1, 44);
    }
    cairo_stroke(cr);
    SetColour(cr, Hex(0xC8D8B8));
    for (double x = 44; x < 262; x += 8) {
        // From x = 244 on the rivets sit one unit lower, following the hull as it curves down to
        // the bow.
        cairo_arc(cr, x, 21 + (x > 240 ? 1 : 0), 0.7, 0, 2 * kPi);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The outline waits until the clip is gone; otherwise the outer half of the line would be cut
    // off.
    HullPath(cr);
    Outline(cr, 1.4);
    // bow plane
    cairo_move_to(cr, 232, 27);
    cairo_line_to(cr, 252, 25);
    cairo_line_to(cr, 250, 29);
    cairo_close_path(cr);
    SetColour(cr, kHullDark);
    cairo_fill_preserve(cr);
    Outline(cr, 0.8);
    // portholes glowing yellow
    for (double x : {80.0, 104.0, 128.0, 222.0}) {
        cairo_arc(cr, x, 28, 3.6, 0, 2 * kPi);
        SetColour(cr, Hex(0xB8C0C0));
        cairo_fill_preserve(cr);
        Outline(cr, 0.9);
        // The inner circle is shifted up and to the left, which places the highlight off centre.
        // The gradient's radius of 2.6 is a little larger than the disc's 2.4.
        cairo_pattern_t* glow = cairo_pattern_create_radial(x - 0.8, 27.2, 0.3, x, 28, 2.6);
        AddStop(glow, 0, Hex(0xFFFFD8));
        AddStop(glow, 1, Hex(0xF0B020));
        cairo_set_source(cr, glow);
        cairo_pattern_destroy(glow);
        cairo_arc(cr, x, 28, 2.4, 0, 2 * kPi);
        cairo_fill(cr);
    }
    // a number on the tower
    SelectFont(cr, 7, true);
    cairo_move_to(cr, 168, 16);
    SetColour(cr, Hex(0xF0F0E0));
    cairo_show_text(cr, "U-13");
    cairo_restore(cr);
}

RgbaImage SubmarineFrame(int phase) {
    Canvas canvas(280, 46);
    DrawSubmarine(canvas.cr(), phase);
    return canvas.ToRgba();
}
