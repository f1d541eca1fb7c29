#include "assets/Zandrel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTailX = 17;  // where the body meets the tail fin
constexpr double kSnoutX = 99;
constexpr double kEyeX = 79, kEyeY = -4, kEyeR = 8;
// Below this many zandrel units per pixel there is room for the finer details.
constexpr double kFineDetail = 1.8;

const Colour kInk = Hex(0x1A1430);
const Colour kWhite = Hex(0xFFFFF4);

// Sideways sway of the spine at x: strong at the tail, none at the head.
double Spine(double x, const ZandrelPose& pose) {
    const double u = std::clamp((kSnoutX - x) / (kSnoutX - kTailX), 0.0, 1.3);
    const double wave = 2.6 * std::pow(u, 1.7) * std::sin(pose.phase - 2.2 * u);
    const double c = (x - 58) / 42;
    return wave - pose.bend * 7 * c * c;
}

double SpineSlope(double x, const ZandrelPose& pose) { return (Spine(x + 0.5, pose) - Spine(x - 0.5, pose)); }

// Half thickness above and below the spine: a blunt round head, a narrow tail root.
double HalfHeight(double x) {
    const double u = std::clamp((x - kTailX) / (kSnoutX - kTailX), 0.0, 1.0);
    const double v = std::pow(u, 1.45);
    const double s = 1 - std::pow(std::abs(2 * v - 1), 2.3);
    const double h = 15.5 * std::pow(std::max(s, 0.0), 1 / 2.3);
    return std::max(h, 2.6 * (1 - u));
}

void BodyPath(cairo_t* cr, const ZandrelPose& pose) {
    constexpr int kSteps = 48;
    cairo_new_path(cr);
    for (int i = 0; i <= kSteps; ++i) {
        const double x = kTailX + (kSnoutX - kTailX) * i / kSteps;
        cairo_line_to(cr, x, Spine(x, pose) - 1.08 * HalfHeight(x));
    }
    for (int i = kSteps; i >= 0; --i) {
        const double x = kTailX + (kSnoutX - kTailX) * i / kSteps;
        cairo_line_to(cr, x, Spine(x, pose) + 0.9 * HalfHeight(x));
    }
    cairo_close_path(cr);
}

void FillAndOutline(cairo_t* cr, double line) {
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

void FinGradient(cairo_t* cr, const ZandrelLook& look, double x0, double y0, double x1, double y1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    AddStop(p, 0, look.fin);
    AddStop(p, 1, look.finEdge);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void Tail(cairo_t* cr, const ZandrelLook& look, const ZandrelPose& pose, double line) {
    const double y = Spine(kTailX, pose);
    const double angle = -std::atan(SpineSlope(kTailX, pose)) * 1.2 + 0.32 * std::sin(pose.phase - 2.6) * (1 - pose.finDroop);
    cairo_save(cr);
    cairo_translate(cr, kTailX + 2, y);
    cairo_rotate(cr, angle + pose.finDroop * 0.25);
    const double spread = 1 - 0.35 * pose.finDroop;
    cairo_move_to(cr, 1, -2.5);
    cairo_curve_to(cr, -6, -5, -12, -13 * spread, -17, -16 * spread);
    cairo_curve_to(cr, -15, -8 * spread, -12, -3, -10, 0);
    cairo_curve_to(cr, -12, 3, -15, 8 * spread, -17, 15 * spread);
    cairo_curve_to(cr, -12, 12 * spread, -6, 5, 1, 2.5);
    cairo_close_path(cr);
    FinGradient(cr, look, 0, 0, -17, 0);
    FillAndOutline(cr, line);
    // fin rays
    SetColour(cr, Shade(look.fin, 0.7), 0.8);
    cairo_set_line_width(cr, line * 0.6);
    for (double t : {-9.0, -4.5, 4.5, 9.0}) {
        cairo_move_to(cr, -2, t * 0.15);
        cairo_line_to(cr, -13, t * spread);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DorsalFin(cairo_t* cr, const ZandrelLook& look, const ZandrelPose& pose, double line) {
    cairo_new_path(cr);
    const double x0 = 34, x1 = 70;
    cairo_move_to(cr, x0, Spine(x0, pose) - 1.08 * HalfHeight(x0) + 2);
    constexpr int kSpikes = 4;
    for (int i = 0; i < kSpikes; ++i) {
        const double xs = x0 + (x1 - x0) * (i + 0.35) / kSpikes;
        const double xv = x0 + (x1 - x0) * (i + 1.0) / kSpikes;
        const double wave = std::sin(pose.phase * 2 - i * 1.3) * (1 - pose.finDroop);
        const double top = Spine(xs, pose) - 1.08 * HalfHeight(xs) - (8.5 - i * 0.8) * (1 - 0.5 * pose.finDroop);
        cairo_line_to(cr, xs - 3 + wave * 1.2, top);
        cairo_line_to(cr, xv, Spine(xv, pose) - 1.08 * HalfHeight(xv) - 2.5);
    }
    cairo_line_to(cr, x1 + 2, Spine(x1, pose) - 1.08 * HalfHeight(x1) + 2);
    cairo_close_path(cr);
    FinGradient(cr, look, 0, -8, 0, -26);
    FillAndOutline(cr, line);
}

void PelvicFin(cairo_t* cr, const ZandrelLook& look, const ZandrelPose& pose, double line) {
    const double x = 46, y = Spine(x, pose) + 0.9 * HalfHeight(x) - 1.5;
    const double swing = 0.35 * std::sin(pose.phase + 1.0) * (1 - pose.finDroop) + 0.4 * pose.finDroop;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, swing);
    cairo_move_to(cr, 3, 0);
    cairo_curve_to(cr, 1, 4, -4, 8, -9, 8);
    cairo_curve_to(cr, -7, 4, -5, 1, -4, -0.5);
    cairo_close_path(cr);
    FinGradient(cr, look, 0, 0, -9, 8);
    FillAndOutline(cr, line);
    cairo_restore(cr);
}

void PectoralFin(cairo_t* cr, const ZandrelLook& look, const ZandrelPose& pose, double line) {
    const double x = 64, y = Spine(x, pose) + 4;
    const double flap = 0.45 * std::sin(pose.phase * 2) * (1 - pose.finDroop) + 0.9 * pose.finDroop;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, 0.35 + flap);
    cairo_move_to(cr, 0, -1.5);
    cairo_curve_to(cr, -4, -5, -10, -7.5, -14, -5.5);
    cairo_curve_to(cr, -12.5, -3.5, -14.5, -1.5, -13, 0.5);
    cairo_curve_to(cr, -14.5, 2.5, -12, 4.5, -12.5, 5.5);
    cairo_curve_to(cr, -8, 5.5, -4, 3.5, 0, 1.5);
    cairo_close_path(cr);
    FinGradient(cr, look, 0, 0, -14, 0);
    FillAndOutline(cr, line);
    SetColour(cr, Shade(look.fin, 0.65));
    cairo_set_line_width(cr, line * 0.55);
    for (double end : {-4.0, 0.0, 4.0}) {
        cairo_move_to(cr, -1.5, end * 0.12);
        cairo_line_to(cr, -11.5, end);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Lure(cairo_t* cr, const ZandrelLook& look, const ZandrelPose& pose, double line) {
    const double baseX = 84, baseY = Spine(baseX, pose) - 1.08 * HalfHeight(baseX) + 1.5;
    const double bob = 1.6 * std::sin(pose.phase + 0.8) * (1 - pose.finDroop);
    const double tipX = 101 - 6 * pose.finDroop, tipY = -21 + bob + 10 * pose.finDroop;
    cairo_move_to(cr, baseX, baseY);
    cairo_curve_to(cr, baseX + 1, baseY - 9, tipX - 6, tipY - 4 + 8 * pose.finDroop, tipX, tipY);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, std::max(line, 1.6));
    cairo_stroke(cr);
    // the glowing bulb
    cairo_pattern_t* glow = cairo_pattern_create_radial(tipX - 0.8, tipY - 0.8, 0.3, tipX, tipY, 3.6);
    AddStop(glow, 0, kWhite);
    AddStop(glow, 0.45, look.lure);
    AddStop(glow, 1, Shade(look.lure, 0.6));
    cairo_arc(cr, tipX, tipY, 3.4, 0, 2 * kPi);
    cairo_set_source(cr, glow);
    cairo_pattern_destroy(glow);
    FillAndOutline(cr, line * 0.8);
}

void Pattern(cairo_t* cr, const ZandrelLook& look, const ZandrelPose& pose, bool fine) {
    cairo_save(cr);
    BodyPath(cr, pose);
    cairo_clip(cr);
    if (look.spots) {
        SetColour(cr, look.pattern);
        const double spots[][3] = {{30, -3, 2.3}, {38, -9, 3.0}, {47, -3, 2.6}, {54, -11, 3.2},
                                   {60, -4, 2.2}, {42, 3, 1.8}, {66, -12, 2.4}};
        for (const auto& s : spots) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, s[0], Spine(s[0], pose) + s[1], s[2], 0, 2 * kPi);
        }
        cairo_fill(cr);
    } else {
        SetColour(cr, look.pattern);
        const std::vector<double> stripes = fine ? std::vector<double>{31, 43, 55, 67} : std::vector<double>{37, 53, 68};
        const double k = fine ? 1.0 : 1.45;
        for (double x : stripes) {
            const double top = Spine(x, pose) - 18;
            const double bottom = Spine(x, pose) + 3 - (x - 30) * 0.05;
            cairo_move_to(cr, x - 2.4 * k, top);
            cairo_curve_to(cr, x - 4.0 * k, top + 8, x - 1.0 * k, bottom - 3, x - 2.5 * k, bottom);
            cairo_line_to(cr, x + 1.5 * k, bottom - 1);
            cairo_curve_to(cr, x + 2.5 * k, bottom - 5, x + 1.0 * k, top + 8, x + 2.6 * k, top);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
    }
    if (!fine) {
        cairo_restore(cr);
        return;
    }
    // a soft sheen along the back
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, -16, 0, -4);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(sheen, 0.5, 1, 1, 1, 0.28);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, sheen);
    cairo_pattern_destroy(sheen);
    cairo_move_to(cr, 40, Spine(40, pose) - 9);
    cairo_curve_to(cr, 55, Spine(55, pose) - 15, 75, -16, 88, -11);
    cairo_curve_to(cr, 75, -12, 57, Spine(57, pose) - 10, 40, Spine(40, pose) - 7);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Body(cairo_t* cr, const ZandrelLook& look, const ZandrelPose& pose, double line, bool fine) {
    BodyPath(cr, pose);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -16, 0, 14);
    AddStop(p, 0, look.back);
    AddStop(p, 0.45, look.body);
    AddStop(p, 0.72, look.belly);
    AddStop(p, 1, Shade(look.belly, 0.85));
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill(cr);
    Pattern(cr, look, pose, fine);
    BodyPath(cr, pose);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

void Eye(cairo_t* cr, const ZandrelPose& pose, double line, bool fine) {
    const double x = kEyeX, y = Spine(kEyeX, pose) + kEyeY;
    cairo_arc(cr, x, y, kEyeR, 0, 2 * kPi);
    SetColour(cr, kWhite);
    FillAndOutline(cr, line);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, std::max(line * 1.3, 1.2));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (pose.crossedEyes) {
        const double d = kEyeR * 0.55;
        cairo_move_to(cr, x - d, y - d);
        cairo_line_to(cr, x + d, y + d);
        cairo_move_to(cr, x + d, y - d);
        cairo_line_to(cr, x - d, y + d);
        cairo_stroke(cr);
    } else if (pose.squeezedEyes) {
        const double d = kEyeR * 0.6;
        cairo_move_to(cr, x - d, y - d);
        cairo_line_to(cr, x + d * 0.6, y);
        cairo_line_to(cr, x - d, y + d);
        cairo_stroke(cr);
    } else if (!fine) {
        cairo_arc(cr, x + 2.0, y + 0.8, kEyeR * 0.62, 0, 2 * kPi);
        cairo_fill(cr);
    } else {
        cairo_arc(cr, x + 2.2, y + 0.8, kEyeR * 0.56, 0, 2 * kPi);
        cairo_fill(cr);
        SetColour(cr, kWhite);
        cairo_arc(cr, x + 3.5, y - 0.8, kEyeR * 0.2, 0, 2 * kPi);
        cairo_fill(cr);
        // a heavy lid gives the odd, sleepy look
        cairo_save(cr);
        cairo_arc(cr, x, y, kEyeR, 0, 2 * kPi);
        cairo_clip(cr);
        cairo_rectangle(cr, x - kEyeR, y - kEyeR, 2 * kEyeR, kEyeR * 0.62);
        SetColour(cr, Hex(0x6E5A9A));
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_arc(cr, x, y, kEyeR, 0, 2 * kPi);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
        cairo_move_to(cr, x - kEyeR * 0.92, y - kEyeR * 0.38);
        cairo_curve_to(cr, x - kEyeR * 0.3, y - kEyeR * 0.3, x + kEyeR * 0.3, y - kEyeR * 0.3, x + kEyeR * 0.92, y - kEyeR * 0.38);
        cairo_stroke(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    if (fine) {
        cairo_save(cr);
        cairo_translate(cr, x - 5, y + 10);
        cairo_scale(cr, 3.2, 1.8);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 1.0, 0.45, 0.55, 0.4);
        cairo_fill(cr);
    }
}

void Mouth(cairo_t* cr, const ZandrelPose& pose, double line, bool fine) {
    const double x = 95, y = Spine(95, pose) + 5.5;
    SetColour(cr, kInk);
    cairo_set_line_width(cr, line);
    if (pose.mouthOpen > 0.2) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1, 0.6 + pose.mouthOpen * 0.6);
        cairo_arc(cr, 0, 0, 3.2, 0, 2 * kPi);
        cairo_restore(cr);
        SetColour(cr, Hex(0x5A1020));
        FillAndOutline(cr, line);
    } else {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, x + 3.5, y - 2);
        cairo_curve_to(cr, x + 1.5, y + 3, x - 4, y + 3, x - 7, y - 0.5);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    }
    if (fine && !pose.tongue && pose.mouthOpen <= 0.2) {
        // one little tooth
        cairo_move_to(cr, x - 1.5, y + 1.7);
        cairo_line_to(cr, x + 0.6, y + 1.6);
        cairo_line_to(cr, x - 0.3, y + 4.2);
        cairo_close_path(cr);
        SetColour(cr, kWhite);
        cairo_fill_preserve(cr);
        SetColour(cr, kInk);
        cairo_set_line_width(cr, line * 0.5);
        cairo_stroke(cr);
    }
    if (pose.tongue) {
        cairo_move_to(cr, x - 1, y + 1);
        cairo_curve_to(cr, x + 1, y + 7, x + 5, y + 7, x + 4, y + 1);
        SetColour(cr, Hex(0xFF6F8A));
        FillAndOutline(cr, line * 0.7);
    }
}

} // namespace

const ZandrelLook& LookOf(ZandrelSize size) {
    static const ZandrelLook large{Hex(0xF58C2A), Hex(0xC2452E), Hex(0xFFE39A), Hex(0x8E2447),
                                   Hex(0xF05A6E), Hex(0xFFB3A0), Hex(0xB6FF78), false};
    static const ZandrelLook medium{Hex(0x3FC08C), Hex(0x1E7A78), Hex(0xD8F7B8), Hex(0xF7E35A),
                                    Hex(0x3C8FE0), Hex(0xA8E0FF), Hex(0xFFF07A), true};
    static const ZandrelLook small{Hex(0xDC5ABE), Hex(0x8C3296), Hex(0xFFC8E6), Hex(0x5A1E82),
                                   Hex(0xFAAA3C), Hex(0xFFE6A0), Hex(0x8CF0FF), false};
    static const ZandrelLook tiny{Hex(0xF8E040), Hex(0xE0962A), Hex(0xFFFAD2), Hex(0x2E5AD2),
                                  Hex(0x50C8FA), Hex(0xC8F0FF), Hex(0xFF8CE6), false};
    switch (size) {
    case ZandrelSize::Large: return large;
    case ZandrelSize::Medium: return medium;
    case ZandrelSize::Small: return small;
    case ZandrelSize::Tiny: return tiny;
    }
    return large;
}

void DrawZandrel(cairo_t* cr, const ZandrelLook& look, const ZandrelPose& pose, double pixel) {
    const double line = std::max(1.5, pixel * 1.05);
    const bool fine = pixel < kFineDetail;
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Lure(cr, look, pose, line);
    Tail(cr, look, pose, line);
    DorsalFin(cr, look, pose, line);
    PelvicFin(cr, look, pose, line);
    Body(cr, look, pose, line, fine);
    PectoralFin(cr, look, pose, line);
    Eye(cr, pose, line, fine);
    Mouth(cr, pose, line, fine);
    cairo_restore(cr);
}
