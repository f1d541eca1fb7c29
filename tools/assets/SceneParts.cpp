/*
 * Draws pieces of scenery straight onto the caller's cairo context, from single shells to whole
 * water backgrounds. Rock, Starfish, Shell and DrawSeaweed build a path, fill it while keeping it,
 * then stroke the same path in a darker colour as an outline. The drawing functions leave their
 * source and line width set on the context, so callers must set their own afterwards. Variety
 * comes from the caller's Rng, which Rock and Coral advance, or from a seed in DrawLightShafts.
 */
#include "assets/SceneParts.h"

#include <algorithm>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Draws one segment and recurses from its tip down to depth 3, so a coral has at most 1 + 2 + 4 +
// 8 = 15 segments. Angles are in radians with y growing downward, so -kPi / 2 points straight up.
void Branch(cairo_t* cr, Rng& rng, double x, double y, double size, Colour colour, int depth, double heading) {
    const double angle = heading + rng.Signed() * 0.2;
    const double ex = x + std::cos(angle) * size, ey = y + std::sin(angle) * size;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, ex, ey);
    // The dark line goes first and is wider than the coloured one over it, which leaves a rim: 7.5
    // against 6 at the root, 3.5 against 1.2 at the tips.
    SetColour(cr, Shade(colour, 0.55));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, std::max(2.0, 6.0 - depth * 1.6) + 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, ex, ey);
    SetColour(cr, colour);
    cairo_set_line_width(cr, std::max(1.2, 6.0 - depth * 1.6));
    cairo_stroke(cr);
    if (depth < 3) {
        const Colour lighter = Mix(colour, Hex(0xFFD0B0), 0.12);
        const double turn = rng.Range(0.35, 0.6);
        // branches lean away from each other, and a little back towards upright
        Branch(cr, rng, ex, ey, size * 0.72, lighter, depth + 1, angle - turn + (-kPi / 2 - angle) * 0.3);
        // When the second branch is left out, its random draws are too, so the caller's later
        // draws depend on how this coral grew.
        if (rng.Uniform() < 0.85)
            Branch(cr, rng, ex, ey, size * 0.66, lighter, depth + 1, angle + turn + (-kPi / 2 - angle) * 0.3);
    } else {
        cairo_arc(cr, ex, ey, 1.8, 0, 2 * kPi);
        SetColour(cr, Mix(colour, Hex(0xFFF0E0), 0.5));
        cairo_fill(cr);
    }
}

} // namespace

void Rock(cairo_t* cr, Rng& rng, double x, double y, double w, double h, Colour base) {
    cairo_new_path(cr);
    constexpr int kCorners = 11;
    for (int i = 0; i < kCorners; ++i) {
        // Angles from kPi to 2 * kPi run over the top from left to right, since sine is negative
        // there. The random radius makes the outline jagged and can lift it 5% above h.
        const double a = kPi + kPi * i / (kCorners - 1);
        const double r = rng.Range(0.82, 1.05);
        cairo_line_to(cr, x + std::cos(a) * w / 2 * r, y + std::sin(a) * h * r);
    }
    cairo_line_to(cr, x + w / 2, y + 4);
    cairo_line_to(cr, x - w / 2, y + 4);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 3, y - h, x + w / 4, y);
    AddStop(p, 0, Mix(base, Hex(0xD8E8E0), 0.35));
    AddStop(p, 0.5, base);
    AddStop(p, 1, Shade(base, 0.55));
    cairo_set_source(cr, p);
    // cairo_set_source holds its own reference, so the pattern can be released before the fill
    // uses it.
    cairo_pattern_destroy(p);
    cairo_fill_preserve(cr);
    SetColour(cr, Shade(base, 0.35));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // cracks
    SetColour(cr, Shade(base, 0.5), 0.8);
    cairo_set_line_width(cr, 1);
    for (int i = 0; i < 2; ++i) {
        const double cx = x + rng.Signed() * w * 0.25;
        cairo_move_to(cr, cx, y - h * rng.Range(0.5, 0.8));
        cairo_line_to(cr, cx + rng.Signed() * 4, y - h * rng.Range(0.2, 0.4));
        cairo_line_to(cr, cx + rng.Signed() * 5, y - h * 0.05);
    }
    cairo_stroke(cr);
}

void Coral(cairo_t* cr, Rng& rng, double x, double y, double size, Colour colour) {
    Branch(cr, rng, x, y, size, colour, 0, -kPi / 2);
}

void Starfish(cairo_t* cr, double x, double y, double r, double turn) {
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double a = turn + i * kPi / 5;
        // Alternating long and short radii give five arms; the 0.55 below flattens the star, as if
        // seen at a slant.
        const double rr = i % 2 ? r * 0.42 : r;
        cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a) * 0.55);
    }
    cairo_close_path(cr);
    SetColour(cr, Hex(0xF06A3C));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x7A2A18));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void Shell(cairo_t* cr, double x, double y, double r) {
    cairo_move_to(cr, x - r, y);
    cairo_curve_to(cr, x - r, y - r * 1.3, x + r, y - r * 1.3, x + r, y);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xF4D8C0));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x8A5A48));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + i * r * 0.4, y - r * 0.85);
    }
    cairo_stroke(cr);
}

void RoundedRectanglePath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Without a new sub-path the first arc would be joined by a line to whatever point was
    // current. The later arcs rely on that joining: it draws the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Only sets the source; the caller fills afterwards. Above `top` and below `bottom` the end
// colours continue.
void VerticalGradient(cairo_t* cr, double top, double bottom,
                      std::initializer_list<std::pair<double, Colour>> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    for (const auto& [offset, colour] : stops) AddStop(p, offset, colour);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void DrawWaterGradient(cairo_t* cr, double width, double height) {
    VerticalGradient(cr, 0, height,
                     {{0.0, Hex(0x5AB4D2)}, {0.08, Hex(0x3A92BE)}, {0.3, Hex(0x1F67A0)},
                      {0.65, Hex(0x0F3C6E)}, {1.0, Hex(0x061A38)}});
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
}

void DrawLightShafts(cairo_t* cr, double width, double height, unsigned seed) {
    Rng rng(seed);
    // Each shaft gets an equal slot: a width of 800 gives 7 slots of about 114. Below 110 there
    // are none, and the division by `shafts` is not reached.
    const int shafts = static_cast<int>(width / 110);
    for (int i = 0; i < shafts; ++i) {
        const double x = (i + rng.Range(0.1, 0.9)) * width / shafts;
        const double top = rng.Range(14, 40), spread = rng.Range(40, 90);
        const double slant = height * 0.32;
        cairo_move_to(cr, x - top / 2, 0);
        cairo_line_to(cr, x + top / 2, 0);
        cairo_line_to(cr, x + top / 2 + spread + slant, height);
        cairo_line_to(cr, x - top / 2 + slant, height);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, height);
        const double a = rng.Range(0.07, 0.16);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.85, 0.97, 1.0, a);
        cairo_pattern_add_color_stop_rgba(p, 0.55, 0.7, 0.9, 1.0, a * 0.35);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.85, 1.0, 0);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
        cairo_fill(cr);
    }
}

void DrawSeaweed(cairo_t* cr, double x, double baseY, double height, double sway, Colour colour) {
    constexpr int kSegments = 12;
    const double width = 3.2 + height * 0.03;
    std::vector<std::pair<double, double>> spine;
    for (int i = 0; i <= kSegments; ++i) {
        const double t = static_cast<double>(i) / kSegments;
        // Both sideways terms are multiplied by t, so the root stays at x whatever the sway. With
        // sway 1 the tip lies about 5 * sin(8) + 10 = 15 to the right.
        spine.push_back({x + std::sin(t * 5 + sway * 3) * 5 * t + sway * 10 * t * t, baseY - height * t});
    }
    cairo_new_path(cr);
    for (int i = 0; i <= kSegments; ++i) {
        // Half the blade's width, shrinking to a quarter at the tip: for height 80 from 5.6 to
        // 1.4. The outline goes up the left side here and down the right side in the next loop.
        const double w = width * (1 - 0.75 * i / kSegments);
        cairo_line_to(cr, spine[i].first - w, spine[i].second);
    }
    for (int i = kSegments; i >= 0; --i) {
        const double w = width * (1 - 0.75 * i / kSegments);
        cairo_line_to(cr, spine[i].first + w, spine[i].second);
    }
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - width, 0, x + width, 0);
    AddStop(p, 0, Shade(colour, 0.6));
    AddStop(p, 0.45, Mix(colour, Hex(0xE0FF90), 0.25));
    AddStop(p, 1, Shade(colour, 0.7));
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill_preserve(cr);
    SetColour(cr, Shade(colour, 0.35));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

