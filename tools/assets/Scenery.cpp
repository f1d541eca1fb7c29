/*
 * Paints the background layers, each in a function that makes its own Canvas, draws from back to
 * front and returns the pixels as RGBA. The backdrop is filled edge to edge; the other layers stay
 * transparent above their scenery. Fixed seeds restart the random sequences on each call, and
 * objects within a function share a generator, so adding or removing one draw changes those that
 * follow. Outline, objects and shading take their heights from the same function of x, which keeps
 * them lined up.
 */
#include "assets/Scenery.h"

#include "assets/SceneParts.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Draws the whole set of objects once, shifted by `offset`. The generator is seeded here on each
// call, so GroundLayer's three calls get the same set and a rock cut at one end matches its copy
// at the other. No random draw may depend on `offset`, or the copies would differ.
void DrawGroundObjects(cairo_t* cr, double offset, const PeriodicCurve& surface) {
    Rng rng(0x5EAF100Dull);
    // Must equal groundY in GroundLayer, or objects would float above the sand or sink into it.
    const auto groundY = [&](double x) { return 66 + surface(x); };
    // Rocks, corals, weeds and small things at fixed random places along the strip.
    for (int i = 0; i < 26; ++i) {
        const double x = 80 + i * 153.8 + rng.Signed() * 40;
        const double w = rng.Range(40, 110), h = rng.Range(18, 44);
        const Colour base = Mix(Hex(0x6A6258), Hex(0x5A6A70), rng.Uniform());
        // The rock's shadow: a unit circle scaled to an ellipse at the rock's foot, for w = 100
        // about 124 wide and moved 12 to the right. The restore undoes the scale but keeps the
        // path, which is filled afterwards.
        cairo_save(cr);
        cairo_translate(cr, x + offset + w * 0.12, groundY(x) + 10);
        cairo_scale(cr, w * 0.62, 6);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.2, 0.15, 0.1, 0.35);
        cairo_fill(cr);
        Rock(cr, rng, x + offset, groundY(x) + 6, w, h, base);
    }
    for (int i = 0; i < 34; ++i) {
        // The 4000 is W in GroundLayer; the two must change together.
        const double x = rng.Range(0, 4000);
        const double height = rng.Range(40, 95);
        const Colour c = Mix(Hex(0x2E8A3A), Hex(0x7AB848), rng.Uniform());
        const int strands = 2 + rng.Below(3);
        for (int s = 0; s < strands; ++s)
            DrawSeaweed(cr, x + offset + s * 6 - strands * 3, groundY(x) + 8, height * rng.Range(0.7, 1.0), rng.Signed(), c);
    }
    for (int i = 0; i < 18; ++i) {
        const double x = rng.Range(0, 4000);
        const Colour c = rng.Uniform() < 0.5 ? Hex(0xE8505A) : Hex(0xF08A3A);
        Coral(cr, rng, x + offset, groundY(x) + 8, rng.Range(12, 20), c);
    }
    for (int i = 0; i < 22; ++i) {
        const double x = rng.Range(0, 4000);
        if (rng.Uniform() < 0.4)
            Starfish(cr, x + offset, groundY(x) + rng.Range(20, 50), rng.Range(5, 8), rng.Uniform());
        else
            Shell(cr, x + offset, groundY(x) + rng.Range(18, 55), rng.Range(3, 5));
    }
}

} // namespace

// Layers 1 to 3 have their own colour; other numbers get the default instead of an error.
Colour LayerMatte(int layer) {
    switch (layer) {
    case 1: return Hex(0x1E5A86);
    case 2: return Hex(0x24506E);
    case 3: return Hex(0x1E4458);
    default: return Hex(0x103050);
    }
}

RgbaImage BackdropLayer() {
    constexpr int W = 800, H = 480;
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    DrawWaterGradient(cr, W, H);
    // the underside of the rippling surface far above: a bright band with a wavy lower edge
    const PeriodicCurve ripple(0x5AFACEull, W, 9, 3, 3);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    // The curve's three waves add up to at most 3 + 1.5 + 0.75 = 5.25, so the edge stays within
    // about 8 of y = 22. W is a multiple of the step, so the last point falls exactly on the right
    // edge.
    for (double x = 0; x <= W; x += 4) cairo_line_to(cr, x, 22 + ripple(x) * 1.5);
    cairo_line_to(cr, W, 0);
    cairo_close_path(cr);
    VerticalGradient(cr, 0, 28, {{0, Hex(0xC8F0FF)}, {1, Hex(0x64B8DC)}});
    cairo_fill(cr);
    for (int band = 0; band < 4; ++band) {
        const double y0 = 6 + band * 8;
        cairo_new_path(cr);
        // One curve serves all four lines: each reads it 97 further along and swings more, so they
        // do not run parallel, while they get thinner and fainter further down.
        for (double x = 0; x <= W; x += 4) cairo_line_to(cr, x, y0 + ripple(x + band * 97 + 40) * (1 + band * 0.4));
        cairo_set_source_rgba(cr, 0.9, 0.98, 1.0, 0.5 - band * 0.1);
        cairo_set_line_width(cr, 2.0 - band * 0.3);
        cairo_stroke(cr);
    }
    DrawLightShafts(cr, W, H * 0.9, 0x11647ull);
    // drifting specks
    Rng rng(0x5BEC5ull);
    for (int i = 0; i < 420; ++i) {
        const double x = rng.Range(0, W), y = rng.Range(0, H);
        cairo_arc(cr, x, y, rng.Range(0.5, 1.3), 0, 2 * kPi);
        cairo_set_source_rgba(cr, 0.75, 0.9, 1.0, rng.Range(0.15, 0.45) * (1 - y / H * 0.6));
        cairo_fill(cr);
    }
    // far, far away: a faint school of fish
    for (int i = 0; i < 24; ++i) {
        const double x = 520 + rng.Range(0, 160), y = 150 + rng.Range(0, 50) + (x - 520) * 0.15;
        cairo_save(cr);
        // Each fish is drawn around its own origin, nose at 4 and tail at -5.
        cairo_translate(cr, x, y);
        cairo_move_to(cr, 4, 0);
        cairo_curve_to(cr, 2, -2, -2, -2, -3, 0);
        cairo_line_to(cr, -5, -1.5);
        cairo_line_to(cr, -5, 1.5);
        cairo_line_to(cr, -3, 0);
        cairo_curve_to(cr, -2, 2, 2, 2, 4, 0);
        cairo_set_source_rgba(cr, 0.06, 0.2, 0.35, 0.45);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    return canvas.ToRgba();
}

RgbaImage MountainLayer() {
    constexpr int W = 1008, H = 300;
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    // Three ranges, the farther ones paler and bluer, as water swallows colour with distance.
    struct Range {
        uint64_t seed;
        double base, minHeight, maxHeight;
        Colour top, bottom;
    };
    // Painted in this order, farthest first, so that each nearer range covers the foot of the one
    // behind it. A larger base puts a range lower in the picture.
    const Range ranges[] = {
        {0xFA401ull, 170, 70, 130, Hex(0x4A8CB8), Hex(0x2A6A9C)},
        {0xFA402ull, 205, 55, 115, Hex(0x3A79A6), Hex(0x205A8A)},
        {0xFA403ull, 240, 40, 95, Hex(0x2C6694), Hex(0x184A78)},
    };
    for (const Range& r : ranges) {
        const Massif massif(r.seed, -80, W + 80, 9, r.minHeight, r.maxHeight, 70, 150);
        // The factor 7 gives the roughness a random sequence of its own instead of the one that
        // placed the peaks.
        const PeriodicCurve rough(r.seed * 7, W, 23, 3, 3.5);
        const auto ridge = [&](double x) { return r.base - massif.Height(x) + rough(x); };
        RidgePath(cr, 0, W, H, ridge);
        // The gradient starts where the tallest possible peak ends, at 170 - 130 = 40 for the
        // first range. Roughness can reach slightly higher, where the first colour simply
        // continues.
        VerticalGradient(cr, r.base - r.maxHeight, H, {{0, r.top}, {0.6, r.bottom}, {1, Shade(r.bottom, 0.8)}});
        cairo_fill(cr);
        ShadeFaces(cr, massif, ridge, W, H);
        StrokeCrest(cr, W, ridge, 0.65, 0.85, 0.97, 0.45, 1.5);
    }
    return canvas.ToRgba();
}

RgbaImage HillLayer() {
    constexpr int W = 1278, H = 177;
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    const Massif massif(0x4111ull, -100, W + 100, 11, 25, 60, 90, 170);
    const PeriodicCurve rough(0x4112ull, W, 31, 3, 2.5);
    const auto ridge = [&](double x) { return 110 - massif.Height(x) + rough(x); };
    Rng rng(0xC0FFEEull);
    // kelp and boulders behind the crest; the hill hides their lower parts
    for (int i = 0; i < 34; ++i) {
        const double x = rng.Range(0, W);
        // Roots lie 25 below the crest, so weed of height 45 shows only about 20 once the hill is
        // painted over it.
        DrawSeaweed(cr, x, ridge(x) + 25, rng.Range(45, 95), rng.Signed(), Mix(Hex(0x1E5A50), Hex(0x2E7050), rng.Uniform()));
    }
    for (int i = 0; i < 10; ++i) {
        const double x = 60 + i * 128 + rng.Signed() * 30;
        const double h = rng.Range(22, 50);
        // The foot lies 0.45 of the height below the crest: with h = 40, 18 are hidden and about
        // 22 show.
        Rock(cr, rng, x, ridge(x) + h * 0.45, rng.Range(36, 76), h, Hex(0x35606E));
    }
    RidgePath(cr, 0, W, H, ridge);
    VerticalGradient(cr, 40, H, {{0, Hex(0x2E6E7A)}, {0.35, Hex(0x1F5064)}, {1, Hex(0x12344A)}});
    cairo_fill(cr);
    ShadeFaces(cr, massif, ridge, W, H);
    // patches of darker rock and weed on the slopes
    RidgePath(cr, 0, W, H, ridge);
    // The path set before this save still serves as the clip, because cairo does not save paths.
    // The clip keeps patches near the crest from spilling into the area above the hill.
    cairo_save(cr);
    cairo_clip(cr);
    for (int i = 0; i < 90; ++i) {
        const double x = rng.Range(0, W), y = ridge(x) + rng.Range(8, 90);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rng.Range(8, 22), rng.Range(3, 7));
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.04, 0.14, 0.2, rng.Range(0.12, 0.3));
        cairo_fill(cr);
    }
    // Drops the clip, which would otherwise cut off the upper half of the crest line, centred as
    // it is on the ridge.
    cairo_restore(cr);
    StrokeCrest(cr, W, ridge, 0.55, 0.85, 0.85, 0.5, 2);
    return canvas.ToRgba();
}

RgbaImage GroundLayer() {
    constexpr int W = 4000, H = 130;
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    // The period equals W, so the ground has the same height at both ends. The five waves add up
    // to at most 13.6, which keeps the edge between about 52 and 80, just under the gradient's
    // start at 50.
    const PeriodicCurve surface(0x5A4Dull, W, 7, 5, 7);
    const auto groundY = [&](double x) { return 66 + surface(x); };
    // Everything is drawn three times, shifted by the strip's width, so that objects crossing
    // an end continue at the other end.
    for (double offset : {-W * 1.0, 0.0, W * 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, offset, H);
        for (double x = 0; x <= W; x += 4) cairo_line_to(cr, x + offset, groundY(x));
        cairo_line_to(cr, W + offset, H);
        cairo_close_path(cr);
        VerticalGradient(cr, 50, H, {{0, Hex(0xC8B488)}, {0.35, Hex(0xA89068)}, {1, Hex(0x6A5A48)}});
        cairo_fill(cr);
    }
    Rng rng(0x41BB1Eull);
    const double offsets[] = {-W * 1.0, 0.0, W * 1.0};
    // darker and lighter patches, then grain, then ripples in the sand
    for (int i = 0; i < 160; ++i) {
        // Position, size and shade are drawn before the offset loop, so the three copies agree.
        // With x = 3980 and rx = 50 a patch runs to 4030, and its copy at -20 supplies the part
        // from 0 to 30.
        const double x = rng.Range(0, W), y = groundY(x) + rng.Range(10, 70);
        const double rx = rng.Range(20, 70), ry = rng.Range(4, 10);
        const bool dark = rng.Uniform() < 0.6;
        for (double offset : offsets) {
            cairo_save(cr);
            cairo_translate(cr, x + offset, y);
            cairo_scale(cr, rx, ry);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
        }
        if (dark) cairo_set_source_rgba(cr, 0.3, 0.22, 0.12, 0.12);
        else cairo_set_source_rgba(cr, 1.0, 0.95, 0.8, 0.1);
        cairo_fill(cr);
    }
    for (int i = 0; i < 5000; ++i) {
        const double x = rng.Range(0, W), y = groundY(x) + rng.Range(3, H - groundY(x));
        const bool dark = rng.Uniform() < 0.5;
        for (double offset : offsets) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + offset, y, rng.Range(0.5, 1.0), 0, 2 * kPi);
        }
        if (dark) cairo_set_source_rgba(cr, 0.25, 0.18, 0.1, 0.35);
        else cairo_set_source_rgba(cr, 1.0, 0.97, 0.85, 0.35);
        cairo_fill(cr);
    }
    for (int i = 0; i < 700; ++i) {
        const double x = rng.Range(0, W), y = groundY(x) + rng.Range(8, 60);
        for (double offset : offsets) {
            cairo_move_to(cr, x + offset - 9, y);
            cairo_curve_to(cr, x + offset - 3, y - 2.5, x + offset + 3, y - 2.5, x + offset + 9, y);
        }
        cairo_set_source_rgba(cr, 1.0, 0.95, 0.8, 0.35);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // tufts of short sea grass along the edge of the sand
    for (int i = 0; i < 90; ++i) {
        const double x = rng.Range(0, W);
        const Colour c = Mix(Hex(0x4E7A2E), Hex(0x8AA848), rng.Uniform());
        const int blades = 4 + rng.Below(4);
        for (int b = 0; b < blades; ++b) {
            // bx can leave 0 ... W by up to 5; the ground curve repeats, so groundY still gives
            // the matching height there.
            const double bx = x + rng.Signed() * 5, h = rng.Range(5, 14), lean = rng.Signed() * 5;
            for (double offset : offsets) {
                // Up one side to the tip and back down the other, 2.4 wide at the root, which sits
                // 3 below the sand's edge.
                cairo_move_to(cr, bx + offset - 1.2, groundY(bx) + 3);
                cairo_curve_to(cr, bx + offset + lean * 0.3 - 0.5, groundY(bx) - h * 0.5, bx + offset + lean * 0.7,
                               groundY(bx) - h * 0.8, bx + offset + lean, groundY(bx) - h);
                cairo_curve_to(cr, bx + offset + lean * 0.7 + 0.6, groundY(bx) - h * 0.8, bx + offset + lean * 0.3 + 0.9,
                               groundY(bx) - h * 0.5, bx + offset + 1.2, groundY(bx) + 3);
                cairo_close_path(cr);
            }
            SetColour(cr, Mix(c, Hex(0x203010), rng.Range(0, 0.4)));
            cairo_fill(cr);
        }
    }
    // pebbles
    for (int i = 0; i < 220; ++i) {
        const double x = rng.Range(0, W), y = groundY(x) + rng.Range(6, H - groundY(x) - 4);
        const double r = rng.Range(1.5, 3.5);
        const Colour c = Mix(Hex(0x7A6A58), Hex(0xB8A890), rng.Uniform());
        for (double offset : offsets) {
            cairo_save(cr);
            cairo_translate(cr, x + offset, y);
            cairo_scale(cr, r * 1.3, r);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            SetColour(cr, c);
            cairo_fill_preserve(cr);
            SetColour(cr, Shade(c, 0.5));
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
    }
    // Comes last, so that rocks, corals and weeds stand in front of the sand, grass and pebbles.
    for (double offset : {-W * 1.0, 0.0, W * 1.0}) DrawGroundObjects(cr, offset, surface);
    return canvas.ToRgba();
}
