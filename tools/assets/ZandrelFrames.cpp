#include "assets/ZandrelFrames.h"

#include "assets/Colour.h"
#include "assets/Zandrel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Zandrel units that the swimming frames show: the tail tip to the lure, fins included.
constexpr double kLeft = -1.5, kRight = 105.5, kTop = -26, kBottom = 19;

// Places the zandrel in a box: scaled to fit, centred, mirrored when it swims left.
double PlaceInBox(cairo_t* cr, int width, int height, bool swimsRight, double left, double right,
                  double top, double bottom) {
    const double scale = std::min(width / (right - left), height / (bottom - top));
    cairo_translate(cr, width / 2.0, height / 2.0);
    cairo_scale(cr, swimsRight ? scale : -scale, scale);
    cairo_translate(cr, -(left + right) / 2, -(top + bottom) / 2);
    return 1 / scale;
}

} // namespace

RgbaImage SwimFrame(const ZandrelRange& range, int frame) {
    Canvas canvas(range.width, range.height);
    cairo_t* cr = canvas.cr();
    const double pixel = PlaceInBox(cr, range.width, range.height, range.swimsRight, kLeft, kRight, kTop, kBottom);
    ZandrelPose pose;
    pose.phase = 2 * kPi * frame / layout::kSwimFrames;
    DrawZandrel(cr, LookOf(range.size), pose, pixel);
    return canvas.ToRgba();
}

RgbaImage HitFrame(const ZandrelRange& range, int frame) {
    // Flinch, shake, roll over, then hang belly-up with fins limp.
    struct Step {
        double roll, tilt, bend, droop, mouth, shake;
        bool squeezed, crossed, tongue;
    };
    static const Step steps[layout::kHitFrames] = {
        {0.00, -0.22, 0.9, 0.0, 1.0, 0.0, true, false, false},
        {0.00, -0.10, 0.6, 0.1, 1.0, 1.5, true, false, false},
        {0.15, 0.05, 0.3, 0.2, 0.8, -1.5, false, true, false},
        {0.55, 0.18, 0.1, 0.3, 0.6, 0.8, false, true, false},
        {1.0, 0.25, 0.0, 0.45, 0.5, 0.0, false, true, false},
        {2.1, 0.22, -0.1, 0.6, 0.3, 0.0, false, true, false},
        {2.55, 0.15, -0.2, 0.75, 0.2, 0.0, false, true, true},
        {2.85, 0.10, -0.3, 0.85, 0.0, 0.0, false, true, true},
        {3.05, 0.08, -0.35, 0.95, 0.0, 0.0, false, true, true},
        {kPi, 0.08, -0.35, 1.0, 0.0, 0.0, false, true, true},
    };
    const Step& s = steps[frame];
    Canvas canvas(range.width, range.height);
    cairo_t* cr = canvas.cr();
    const double figureHeight = kBottom - kTop;
    const double scale = std::min(range.width / (kRight - kLeft + 4), range.height / (figureHeight * 1.45));
    const double sign = range.swimsRight ? 1 : -1;
    cairo_save(cr);
    cairo_translate(cr, range.width / 2.0 + s.shake * sign, range.height * 0.58);
    cairo_scale(cr, sign * scale, scale);
    cairo_rotate(cr, s.tilt);
    cairo_scale(cr, 1, std::cos(s.roll));
    cairo_translate(cr, -(kLeft + kRight) / 2, -(kTop + kBottom) / 2 + 4);
    ZandrelPose pose;
    pose.phase = 0.6;
    pose.bend = s.bend;
    pose.finDroop = s.droop;
    pose.mouthOpen = s.mouth;
    pose.squeezedEyes = s.squeezed;
    pose.crossedEyes = s.crossed;
    pose.tongue = s.tongue;
    DrawZandrel(cr, LookOf(range.size), pose, 1 / scale);
    cairo_restore(cr);

    // Impact stars at first, then air escaping from the mouth rises above it.
    const double headX = range.width / 2.0 + sign * range.width * 0.36;
    const double line = std::max(1.0, scale * 1.2);
    if (frame < 3) {
        const double r = (4 + frame * 1.5) * scale * 1.3;
        for (int k = 0; k < 3; ++k) {
            const double a = -kPi / 2 + (k - 1) * 0.8;
            const double cx = headX + sign * std::cos(a) * r * 2.2, cy = range.height * 0.3 + std::sin(a) * r * 1.6;
            cairo_new_path(cr);
            for (int p = 0; p < 10; ++p) {
                const double ang = p * kPi / 5 + frame * 0.4;
                const double rad = (p % 2 ? 0.4 : 1.0) * r * 0.55;
                cairo_line_to(cr, cx + rad * std::cos(ang), cy + rad * std::sin(ang));
            }
            cairo_close_path(cr);
            SetColour(cr, Hex(0xFFF27A));
            cairo_fill_preserve(cr);
            SetColour(cr, Hex(0xB0501A));
            cairo_set_line_width(cr, line * 0.6);
            cairo_stroke(cr);
        }
    }
    if (frame >= 2) {
        for (int k = 0; k < 3; ++k) {
            const double age = frame - 2 - k * 2.0;
            if (age < 0) continue;
            const double cx = headX - sign * k * 3 * scale + std::sin(age + k) * 2 * scale;
            const double cy = range.height * 0.42 - age * range.height * 0.07;
            const double r = std::max(1.3, (2.2 + k * 0.6) * scale);
            if (cy - r < 0) continue;
            cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
            cairo_set_source_rgba(cr, 0.75, 0.92, 1.0, 0.55);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 0.9, 1.0, 1.0, 1.0);
            cairo_set_line_width(cr, line * 0.8);
            cairo_stroke(cr);
        }
    }
    return canvas.ToRgba();
}
