#include "assets/Icon.h"

#include "assets/Colour.h"
#include "assets/Props.h"
#include "assets/SceneParts.h"
#include "assets/Zandrel.h"

#include <algorithm>
#include <cmath>

namespace {

// Sea water from the light surface to the deep, with sand along the bottom on larger icons.
void Water(cairo_t* cr, double s) {
    VerticalGradient(cr, 0, s, {{0.0, Hex(0x5AB4D2)}, {0.35, Hex(0x1F67A0)}, {1.0, Hex(0x0A2E5A)}});
    cairo_paint(cr);
    if (s < 48) return;
    cairo_move_to(cr, 0, s * 0.86);
    cairo_curve_to(cr, s * 0.3, s * 0.80, s * 0.6, s * 0.92, s, s * 0.84);
    cairo_line_to(cr, s, s);
    cairo_line_to(cr, 0, s);
    cairo_close_path(cr);
    VerticalGradient(cr, s * 0.8, s, {{0.0, Hex(0xE0C48A)}, {1.0, Hex(0x9C7A48)}});
    cairo_fill(cr);
}

} // namespace

RgbaImage GameIcon(int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    const double s = size;
    const double px = 1.0; // one output pixel, in the icon's own units
    const double edge = std::max(px, s / 48);
    const double inset = edge / 2;

    RoundedRectanglePath(cr, inset, inset, s - edge, s - edge, s * 0.18);
    cairo_save(cr);
    cairo_clip(cr);
    Water(cr, s);
    if (s >= 32) {
        DrawBubble(cr, s * 0.18, s * 0.22, s * 0.055);
        DrawBubble(cr, s * 0.27, s * 0.36, s * 0.035);
    }

    // The large zandrel swimming right, nose a little up, filling most of the square. On the
    // smallest icons it is alone and larger, its tail cut by the edge, so its face still shows.
    const bool small = s < 48;
    cairo_save(cr);
    const double scale =
        s * (small ? 1.2 : 0.9) / 107; // its frames span 107 units, tail tip to lure
    cairo_translate(cr, s * 0.5, s * 0.56);
    cairo_rotate(cr, -0.12);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, small ? -62 : -52, 3);
    ZandrelPose pose;
    pose.phase = 0.6;
    DrawZandrel(cr, LookOf(ZandrelSize::Large), pose, px / scale);
    cairo_restore(cr);

    // The crosshair on its body, behind the eye, as the player sees it just before the shot.
    if (!small) {
        cairo_save(cr);
        const double box = s * 0.4 / 32;
        cairo_translate(cr, s * 0.42 - 15.5 * box, s * 0.58 - 15.5 * box);
        cairo_scale(cr, box, box);
        DrawCrosshair(cr, 9.5, 0.2);
        cairo_restore(cr);
    }
    cairo_restore(cr);

    RoundedRectanglePath(cr, inset, inset, s - edge, s - edge, s * 0.18);
    cairo_set_source_rgba(cr, 0.02, 0.06, 0.12, 0.9);
    cairo_set_line_width(cr, edge);
    cairo_stroke(cr);
    return canvas.ToRgba();
}
