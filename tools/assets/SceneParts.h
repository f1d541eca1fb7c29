#pragma once
// Pieces of underwater scenery shared by the background layers and the full-screen pictures:
// repeating curves, mountain ranges, rocks, corals, weed, shells, water and light.
#include "assets/Colour.h"
#include "assets/Rng.h"

#include <cairo.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

// A smooth random curve that repeats every `period` units: a few sine waves with whole
// numbers of cycles per period.
class PeriodicCurve {
public:
    PeriodicCurve(uint64_t seed, double period, int firstCycles, int octaves, double amplitude)
        : FPeriod(period) {
        Rng rng(seed);
        double cycles = firstCycles, a = amplitude;
        for (int i = 0; i < octaves; ++i) {
            FWaves.push_back({std::round(cycles * rng.Range(0.8, 1.25)), rng.Range(0, 2 * std::numbers::pi), a});
            cycles *= 2.1;
            a *= 0.5;
        }
    }
    double operator()(double x) const {
        double v = 0;
        for (const Wave& w : FWaves) v += w.amplitude * std::sin(2 * std::numbers::pi * w.cycles * x / FPeriod + w.phase);
        return v;
    }

private:
    struct Wave {
        double cycles, phase, amplitude;
    };
    double FPeriod;
    std::vector<Wave> FWaves;
};

// A rectangle with rounded corners of radius r, as a new sub-path of the current path.
void RoundedRectanglePath(cairo_t* cr, double x, double y, double w, double h, double r);

void VerticalGradient(cairo_t* cr, double top, double bottom,
                      std::initializer_list<std::pair<double, Colour>> stops);

// A closed outline along the curve y(x) from x0 to x1, down to `bottom`.
template <typename F>
void RidgePath(cairo_t* cr, double x0, double x1, double bottom, F y) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, bottom);
    for (double x = x0; x <= x1 + 0.01; x += 2) cairo_line_to(cr, x, y(x));
    cairo_line_to(cr, x1, bottom);
    cairo_close_path(cr);
}

// A light line along the crest y(x), where the water's light catches the top of a ridge.
template <typename F>
void StrokeCrest(cairo_t* cr, double width, F y, double red, double green, double blue, double alpha,
                 double lineWidth) {
    cairo_new_path(cr);
    for (double x = 0; x <= width; x += 2) cairo_line_to(cr, x, y(x));
    cairo_set_source_rgba(cr, red, green, blue, alpha);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

// Mountains or hills: peaks of random height and width whose slopes curve in towards the top.
class Massif {
public:
    Massif(uint64_t seed, double x0, double x1, int count, double minHeight, double maxHeight, double minWidth,
           double maxWidth) {
        Rng rng(seed);
        for (int i = 0; i < count; ++i)
            FPeaks.push_back({x0 + (x1 - x0) * (i + rng.Range(0.2, 0.8)) / count, rng.Range(minHeight, maxHeight),
                              rng.Range(minWidth, maxWidth)});
    }
    double Height(double x) const {
        double h = 0;
        for (const Peak& p : FPeaks) {
            const double d = std::abs(x - p.x) / p.width;
            if (d < 1) h = std::max(h, p.height * std::pow(1 - d, 1.6));
        }
        return h;
    }
    struct Peak {
        double x, height, width;
    };
    const std::vector<Peak>& Peaks() const { return FPeaks; }

private:
    std::vector<Peak> FPeaks;
};

// Light from the upper left: each peak's left face a little brighter, its right face darker.
template <typename F>
void ShadeFaces(cairo_t* cr, const Massif& massif, F ridge, double width, double height) {
    cairo_save(cr);
    RidgePath(cr, 0, width, height, ridge);
    cairo_clip(cr);
    for (const Massif::Peak& p : massif.Peaks()) {
        const double top = ridge(p.x);
        cairo_move_to(cr, p.x, top);
        cairo_line_to(cr, p.x - p.width, height);
        cairo_line_to(cr, p.x - p.width * 0.1, height);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.7, 0.9, 1.0, 0.09);
        cairo_fill(cr);
        cairo_move_to(cr, p.x, top);
        cairo_line_to(cr, p.x + p.width * 0.15, height);
        cairo_line_to(cr, p.x + p.width, height);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.0, 0.05, 0.12, 0.12);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void Rock(cairo_t* cr, Rng& rng, double x, double y, double w, double h, Colour base);
// A branching coral growing upward from (x, y).
void Coral(cairo_t* cr, Rng& rng, double x, double y, double size, Colour colour);
void Starfish(cairo_t* cr, double x, double y, double r, double turn);
void Shell(cairo_t* cr, double x, double y, double r);

void DrawWaterGradient(cairo_t* cr, double width, double height);
void DrawLightShafts(cairo_t* cr, double width, double height, unsigned seed);
void DrawSeaweed(cairo_t* cr, double x, double baseY, double height, double sway, Colour colour);
