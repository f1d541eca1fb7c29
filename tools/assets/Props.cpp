/*
 * Draws the small sprites, mostly with cairo paths and gradients, and returns them as RGBA
 * pictures. Each picture function that uses cairo makes its own fixed-size Canvas, paints from
 * back to front and reads the pixels out at the end; AimingDot sets its pixel directly. DrawBubble
 * and DrawCrosshair work on a context given by the caller, so several pictures share them.
 * Crosshairs take one more step through MirroredAboutCentre, which makes them symmetric.
 */
#include "assets/Props.h"

#include "assets/Colour.h"
#include "assets/Rng.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
const Colour kInk = Hex(0x1A1430);

} // namespace

void DrawBubble(cairo_t* cr, double x, double y, double radius) {
    if (radius < 2.6) {
        // Too small for a rim: a solid glint.
        cairo_pattern_t* p = cairo_pattern_create_radial(x - radius * 0.3, y - radius * 0.3, 0.2, x, y, radius);
        AddStop(p, 0, Hex(0xFFFFFF));
        AddStop(p, 1, Hex(0x8CD2F0));
        cairo_set_source(cr, p);
        // The context holds its own reference to the pattern, so ours can be dropped before the
        // fill.
        cairo_pattern_destroy(p);
        cairo_arc(cr, x, y, radius, 0, 2 * kPi);
        cairo_fill(cr);
        return;
    }
    // The rim never gets thinner than 1.1: radius 4 would give 0.56 and uses 1.1, while radius
    // 14.5 gives 2.03.
    const double rim = std::max(1.1, radius * 0.14);
    cairo_pattern_t* body = cairo_pattern_create_radial(x - radius * 0.35, y - radius * 0.4, radius * 0.1, x, y, radius);
    cairo_pattern_add_color_stop_rgba(body, 0, 0.85, 0.97, 1.0, 0.45);
    cairo_pattern_add_color_stop_rgba(body, 0.7, 0.45, 0.75, 0.9, 0.25);
    cairo_pattern_add_color_stop_rgba(body, 1, 0.7, 0.9, 1.0, 0.7);
    cairo_set_source(cr, body);
    cairo_pattern_destroy(body);
    cairo_arc(cr, x, y, radius, 0, 2 * kPi);
    cairo_fill(cr);
    // rim: light blue all round, brighter at the lower right where light passes through
    cairo_pattern_t* ring = cairo_pattern_create_linear(x - radius, y - radius, x + radius, y + radius);
    AddStop(ring, 0, Hex(0x9FDDF5));
    AddStop(ring, 0.5, Hex(0x5FA8D0));
    AddStop(ring, 1, Hex(0xD8F6FF));
    cairo_set_source(cr, ring);
    cairo_pattern_destroy(ring);
    cairo_set_line_width(cr, rim);
    // The path lies half a line width inside, so the stroke's outer edge falls on the radius. On
    // the radius itself, the largest bubble would be cut off by its 29-pixel canvas.
    cairo_arc(cr, x, y, radius - rim / 2, 0, 2 * kPi);
    cairo_stroke(cr);
    // highlight
    SetColour(cr, Hex(0xFFFFFF));
    cairo_save(cr);
    cairo_translate(cr, x - radius * 0.42, y - radius * 0.42);
    cairo_rotate(cr, -kPi / 4);
    // A unit circle under this transform becomes a tilted ellipse, with half axes 3.2 and 1.7 for
    // radius 10. cairo keeps the path's points already transformed, so restoring before the fill
    // does not change the shape.
    cairo_scale(cr, std::max(1.2, radius * 0.32), std::max(0.9, radius * 0.17));
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
    if (radius > 6) {
        cairo_set_line_width(cr, std::max(1.0, radius * 0.08));
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        // Angles run clockwise on screen because y points down, so this arc lies at the lower
        // right, opposite the highlight.
        cairo_arc(cr, x, y, radius * 0.68, 0.15 * kPi, 0.4 * kPi);
        cairo_stroke(cr);
    }
}

void DrawCrosshair(cairo_t* cr, double radius, double glow) {
    // Pixel (15, 15) has its centre at (15.5, 15.5).
    const double c = 15.5;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Both passes draw the same shape: ink 4 wide, then colour 2 wide, which leaves a dark edge of
    // 1 on either side.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            SetColour(cr, kInk);
            cairo_set_line_width(cr, 4.0);
        } else {
            SetColour(cr, Mix(Hex(0xFF3A2A), Hex(0xFFD040), glow));
            cairo_set_line_width(cr, 2.0);
        }
        cairo_arc(cr, c, c, radius, 0, 2 * kPi);
        cairo_stroke(cr);
        // The ticks end at 12.5 at most: radius 7 gives 11.5, radius 12 would give 16.5 and is
        // cut. With the round cap of the ink pass they reach 15.5 + 14.5 = 30, inside the 31
        // columns that are mirrored.
        const double inner = radius * 0.45, outer = std::min(radius + 4.5, 12.5);
        for (int k = 0; k < 4; ++k) {
            const double dx = std::cos(k * kPi / 2), dy = std::sin(k * kPi / 2);
            cairo_move_to(cr, c + dx * inner, c + dy * inner);
            cairo_line_to(cr, c + dx * outer, c + dy * outer);
        }
        cairo_stroke(cr);
    }
    // the centre pixel itself
    cairo_rectangle(cr, 15, 15, 1, 1);
    SetColour(cr, Hex(0xFFF8C0));
    cairo_fill(cr);
}

namespace {

// Anti-aliasing samples each pixel a little off its centre, so a drawn ring comes out a hair
// lopsided; copying one eighth of it into the rest makes the crosshair exactly symmetric about
// pixel (15, 15), across both axes and both diagonals. Column and row 31 stay empty.
RgbaImage MirroredAboutCentre(const RgbaImage& image) {
    RgbaImage out{image.width, image.height, std::vector<uint8_t>(image.pixels.size(), 0)};
    for (int y = 0; y <= 30; ++y)
        for (int x = 0; x <= 30; ++x) {
            // Folds each pixel into the upper left quarter, then across its diagonal. Pixel (25,
            // 4) becomes (5, 4) and is copied from (4, 5).
            const int qx = x <= 15 ? x : 30 - x, qy = y <= 15 ? y : 30 - y;
            const uint8_t* from = image.At(std::min(qx, qy), std::max(qx, qy));
            std::copy(from, from + 4, out.At(x, y));
        }
    return out;
}

} // namespace

RgbaImage CrosshairFrame(int frame) {
    Canvas canvas(32, 32);
    // Radius runs 7, 8.25, 9.5, 10.75, 12 and glow 0 ... 1 over frames 0 ... 4.
    DrawCrosshair(canvas.cr(), 7.0 + frame * 1.25, frame / 4.0);
    return MirroredAboutCentre(canvas.ToRgba());
}

RgbaImage PointerCrosshair() {
    Canvas canvas(32, 32);
    // The same values as frame 2 of the pulse, its middle.
    DrawCrosshair(canvas.cr(), 9.5, 0.5);
    return MirroredAboutCentre(canvas.ToRgba());
}

RgbaImage AimingDot() {
    // Only the upper left pixel of the four is opaque; the rest stay clear.
    RgbaImage dot{2, 2, std::vector<uint8_t>(16, 0)};
    uint8_t* p = dot.At(0, 0);
    p[0] = 255, p[1] = 255, p[2] = 255, p[3] = 255;
    return dot;
}

RgbaImage Bubble(int diameter) {
    Canvas canvas(29, 29);
    // 14.5 is the centre of the middle pixel, so an odd diameter ends on pixel borders: 5 covers
    // columns 12 to 16.
    DrawBubble(canvas.cr(), 14.5, 14.5, diameter / 2.0);
    return canvas.ToRgba();
}

RgbaImage BubbleCluster(int variant) {
    Canvas canvas(15, 41);
    // Seeding by variant gives each cluster its own sequence and the same picture on every run.
    // Adding or reordering draws from rng changes the bubbles that follow.
    Rng rng(0xB0BB1E5ull + static_cast<uint64_t>(variant));
    double y = 37;
    while (y > 3) {
        const double r = rng.Range(1.5, 4.2 - variant * 0.4);
        // For a factor within -1 ... 1 the bubble stays one pixel inside the 15-wide canvas,
        // whatever its radius.
        const double x = 7.5 + rng.Signed() * (6.5 - r);
        DrawBubble(canvas.cr(), x, y, r);
        y -= r * 2 + rng.Range(0.5, 3.0);
    }
    return canvas.ToRgba();
}

RgbaImage Coin() {
    Canvas canvas(15, 15);
    cairo_t* cr = canvas.cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(5, 5, 0.5, 7.5, 7.5, 7.5);
    AddStop(p, 0, Hex(0xFFF6B0));
    AddStop(p, 0.6, Hex(0xF0B830));
    AddStop(p, 1, Hex(0xA86010));
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_arc(cr, 7.5, 7.5, 7.0, 0, 2 * kPi);
    // The path is kept for the outline. Radius 7 plus half the line makes 7.5, just filling the
    // canvas.
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x5A3008));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_arc(cr, 7.5, 7.5, 4.6, 0, 2 * kPi);
    SetColour(cr, Hex(0xB07018));
    cairo_stroke(cr);
    // a "Z" stamped in the middle
    cairo_move_to(cr, 5.6, 5.6);
    cairo_line_to(cr, 9.4, 5.6);
    cairo_line_to(cr, 5.6, 9.4);
    cairo_line_to(cr, 9.4, 9.4);
    SetColour(cr, Hex(0x7A4008));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    return canvas.ToRgba();
}

RgbaImage RoundFigure() {
    // A little puffer: a spiky round body, two eyes and a pout.
    Canvas canvas(23, 22);
    cairo_t* cr = canvas.cr();
    const double cx = 11.5, cy = 11.5;
    cairo_new_path(cr);
    for (int i = 0; i < 28; ++i) {
        const double a = i * kPi / 14;
        // Alternating radii make 14 spikes out of 28 points.
        const double r = i % 2 ? 10.2 : 8.6;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a) * 0.95);
    }
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 3, cy - 4, 1, cx, cy, 10);
    AddStop(p, 0, Hex(0xFFF0A0));
    AddStop(p, 0.7, Hex(0x9CD65A));
    AddStop(p, 1, Hex(0x4A8A3A));
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    for (double ex : {8.0, 14.5}) {
        cairo_arc(cr, ex, 9.5, 2.4, 0, 2 * kPi);
        SetColour(cr, Hex(0xFFFFF4));
        cairo_fill_preserve(cr);
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        // The pupil sits a little right of and below the eye's centre, and is filled with the ink
        // still set from the outline.
        cairo_arc(cr, ex + 0.6, 9.8, 1.1, 0, 2 * kPi);
        cairo_fill(cr);
    }
    cairo_arc(cr, 11.5, 15.2, 1.6, 0, 2 * kPi);
    SetColour(cr, Hex(0xD23A50));
    cairo_fill(cr);
    return canvas.ToRgba();
}

namespace {

// The rim at the foot of the case, its lower corners bevelled.
void RimPath(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0.6, 72.6);
    cairo_line_to(cr, 9.4, 72.6);
    cairo_line_to(cr, 9.4, 76.6);
    cairo_line_to(cr, 8.0, 78.4);
    cairo_line_to(cr, 2.0, 78.4);
    cairo_line_to(cr, 0.6, 76.6);
    cairo_close_path(cr);
}

} // namespace

RgbaImage Cartridge() {
    Canvas canvas(10, 79);
    cairo_t* cr = canvas.cr();
    // copper bullet with a rounded point
    cairo_move_to(cr, 1.5, 30);
    cairo_curve_to(cr, 1.5, 14, 3.5, 4, 5, 1);
    cairo_curve_to(cr, 6.5, 4, 8.5, 14, 8.5, 30);
    cairo_close_path(cr);
    cairo_pattern_t* tip = cairo_pattern_create_linear(1.5, 0, 8.5, 0);
    AddStop(tip, 0, Hex(0x8A3A18));
    AddStop(tip, 0.35, Hex(0xF0A070));
    AddStop(tip, 1, Hex(0x7A3010));
    cairo_set_source(cr, tip);
    cairo_pattern_destroy(tip);
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // brass case, and the rim at its foot
    cairo_pattern_t* brass = cairo_pattern_create_linear(0.5, 0, 9.5, 0);
    AddStop(brass, 0, Hex(0x8A6010));
    AddStop(brass, 0.3, Hex(0xFFE888));
    AddStop(brass, 0.55, Hex(0xE0B040));
    AddStop(brass, 1, Hex(0x6A4808));
    cairo_set_source(cr, brass);
    cairo_pattern_destroy(brass);
    // Painted after the bullet and starting half a pixel above its base at y = 30, so the case
    // covers the bullet's lower outline.
    cairo_rectangle(cr, 1.0, 29.5, 8.0, 42);
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    RimPath(cr);
    // Changing the source leaves the path from RimPath in place for the fill and stroke below.
    brass = cairo_pattern_create_linear(0.5, 0, 9.5, 0);
    AddStop(brass, 0, Hex(0x7A5410));
    AddStop(brass, 0.3, Hex(0xF0D070));
    AddStop(brass, 1, Hex(0x5A3C08));
    cairo_set_source(cr, brass);
    cairo_pattern_destroy(brass);
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_stroke(cr);
    return canvas.ToRgba();
}
