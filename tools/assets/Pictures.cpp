#include "assets/Pictures.h"

#include "assets/Colour.h"
#include "assets/Rng.h"
#include "assets/SceneParts.h"
#include "assets/Submarine.h"
#include "assets/TextArt.h"
#include "assets/Zandrel.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int W = 640, H = 480;
constexpr double kPi = 3.14159265358979323846;

const Colour kGoldEdge = Hex(0x3C1A04);
const Colour kPanel = Hex(0x0C1C34);

cairo_pattern_t* GoldPattern(double top, double bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    AddStop(p, 0.0, Hex(0xFFF8C4));
    AddStop(p, 0.4, Hex(0xFFD23C));
    AddStop(p, 0.55, Hex(0xD88A14));
    AddStop(p, 0.75, Hex(0xF2B230));
    AddStop(p, 1.0, Hex(0xFFE27A));
    return p;
}

void GoldText(cairo_t* cr, const std::string& text, double x, double y, double size, Align align) {
    cairo_pattern_t* gold = GoldPattern(y - size * 0.75, y);
    TextStyle style;
    style.size = size;
    style.edge = kGoldEdge;
    style.edgeWidth = std::max(1.5, size / 14);
    style.shadow = std::max(2.0, size / 12);
    style.fillPattern = gold;
    DrawText(cr, text, x, y, style, align);
    cairo_pattern_destroy(gold);
}

void WhiteText(cairo_t* cr, const std::string& text, double x, double y, double size,
               Align align = Align::Left, Colour fill = Hex(0xF4FAFF)) {
    TextStyle style;
    style.size = size;
    style.fill = fill;
    style.edge = Hex(0x06101E);
    style.edgeWidth = std::max(1.2, size / 14);
    style.shadow = 2;
    DrawText(cr, text, x, y, style, align);
}

void Bubble(cairo_t* cr, double x, double y, double r) {
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0.7, 0.9, 1.0, 0.18);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.85, 0.97, 1.0, 0.85);
    cairo_set_line_width(cr, std::max(1.0, r * 0.14));
    cairo_stroke(cr);
    cairo_arc(cr, x - r * 0.4, y - r * 0.4, r * 0.22, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
}

void Bubbles(cairo_t* cr, uint64_t seed, int count, double x0, double x1, double y0, double y1) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i)
        Bubble(cr, rng.Range(x0, x1), rng.Range(y0, y1), rng.Range(2, 9) * rng.Range(0.5, 1.0));
}

// The sea floor along the bottom of a picture.
void SeaFloor(cairo_t* cr, double top, uint64_t seed) {
    Rng rng(seed);
    for (int i = 0; i < 14; ++i) {
        const double x = rng.Range(0, W);
        DrawSeaweed(cr, x, top + 30, rng.Range(50, 120), rng.Signed(), Mix(Hex(0x2E8A3A), Hex(0x7AB848), rng.Uniform()));
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 0, H);
    for (double x = 0; x <= W; x += 4) cairo_line_to(cr, x, top + 10 * std::sin(x / 70 + seed % 7) + 5 * std::sin(x / 23));
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top - 10, 0, H);
    AddStop(p, 0, Hex(0xC8B488));
    AddStop(p, 1, Hex(0x5A4C3C));
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        const double x = 60 + i * 230 + rng.Signed() * 40;
        Rock(cr, rng, x, top + 22, rng.Range(50, 90), rng.Range(20, 34), Mix(Hex(0x6A6258), Hex(0x5A6A70), rng.Uniform()));
    }
    for (int i = 0; i < 4; ++i) {
        const double x = rng.Range(20, W - 20);
        Coral(cr, rng, x, top + 30, rng.Range(12, 18), i % 2 ? Hex(0xE8505A) : Hex(0xF08A3A));
    }
    for (int i = 0; i < 5; ++i) Starfish(cr, rng.Range(0, W), top + rng.Range(30, 45), rng.Range(5, 7), rng.Uniform());
}

void Backdrop(cairo_t* cr, uint64_t seed, bool floor = true) {
    DrawWaterGradient(cr, W, H);
    DrawLightShafts(cr, W, H, static_cast<unsigned>(seed));
    if (floor) SeaFloor(cr, 430, seed);
}

// A calm panel: one flat colour, so that text drawn on it later reads clearly.
void Panel(cairo_t* cr, double x, double y, double w, double h) {
    const double r = 10;
    cairo_new_path(cr);
    RoundedRectanglePath(cr, x, y, w, h, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_save(cr);
    cairo_translate(cr, 4, 4);
    cairo_fill_preserve(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    RoundedRectanglePath(cr, x, y, w, h, r);
    SetColour(cr, kPanel);
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x8CC8E8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void Zandrel(cairo_t* cr, ZandrelSize size, double cx, double cy, double length, bool right, double phase) {
    const double scale = length / 107;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, right ? scale : -scale, scale);
    cairo_translate(cr, -52, 3);
    ZandrelPose pose;
    pose.phase = phase;
    DrawZandrel(cr, LookOf(size), pose, 1 / scale);
    cairo_restore(cr);
}

void Logo(cairo_t* cr) {
    const std::string letters = "ZANDREL";
    const double size = 108;
    TextStyle measure;
    measure.size = size;
    double total = 0;
    std::vector<double> widths;
    for (char c : letters) {
        widths.push_back(TextWidth(cr, std::string(1, c), measure) + 2);
        total += widths.back();
    }
    double x = (W - total) / 2;
    const double baseline = 168;
    for (size_t i = 0; i < letters.size(); ++i) {
        const double bob = 7 * std::sin(i * 1.3);
        const double tilt = 0.06 * std::sin(i * 2.1 + 0.5);
        cairo_save(cr);
        cairo_translate(cr, x + widths[i] / 2, baseline + bob);
        cairo_rotate(cr, tilt);
        // extruded depth: the letter repeated down and to the right in ever darker amber
        const std::string letter(1, letters[i]);
        constexpr int kDepth = 7;
        for (int k = kDepth; k >= 1; --k) {
            TextStyle side;
            side.size = size;
            side.fill = Mix(Hex(0xB8601A), Hex(0x4A2006), static_cast<double>(k) / kDepth);
            side.edge = kGoldEdge;
            side.edgeWidth = 5;
            side.shadow = k == kDepth ? 6 : 0;
            DrawText(cr, letter, k * 0.7, k, side, Align::Centre);
        }
        cairo_pattern_t* gold = GoldPattern(-size * 0.75, 0);
        TextStyle style;
        style.size = size;
        style.edge = kGoldEdge;
        style.edgeWidth = 4;
        style.fillPattern = gold;
        DrawText(cr, letter, 0, 0, style, Align::Centre);
        cairo_pattern_destroy(gold);
        // a glint on the upper edge of each letter
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_arc(cr, -widths[i] * 0.22, -size * 0.62, 3.0, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_restore(cr);
        x += widths[i];
    }
}

} // namespace

RgbaImage TitlePicture() {
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    Backdrop(cr, 0x7171E1);
    Zandrel(cr, ZandrelSize::Tiny, 120, 395, 40, true, 1.0);
    Zandrel(cr, ZandrelSize::Tiny, 560, 250, 36, false, 2.0);
    Zandrel(cr, ZandrelSize::Small, 500, 395, 80, false, 0.5);
    Zandrel(cr, ZandrelSize::Medium, 130, 300, 120, true, 2.5);
    Zandrel(cr, ZandrelSize::Large, 440, 320, 210, false, 4.0);
    Bubbles(cr, 0xB0B, 40, 0, W, 0, 430);
    Logo(cr);
    WhiteText(cr, "Die Jagd in der Tiefsee", W / 2.0, 226, 28, Align::Centre, Hex(0xBFF0FF));
    WhiteText(cr, "Leertaste dr\xC3\xBC" "cken", W / 2.0, 468, 16, Align::Centre);
    return canvas.ToRgba();
}

RgbaImage InstructionPicture() {
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    Backdrop(cr, 0x2222, false);
    Bubbles(cr, 0xB0B2, 25, 0, W, 0, H);
    GoldText(cr, "SO WIRD GESPIELT", W / 2.0, 50, 36, Align::Centre);
    Panel(cr, 24, 66, 592, 164);
    const char* lines[][2] = {
        {"Zielen:", "Maus bewegen"},
        {"Schie\xC3\x9F" "en:", "linke Maustaste"},
        {"Nachladen:", "rechte Maustaste (bei leerem Magazin)"},
        {"Bildlauf:", "Mauszeiger an den Bildrand f\xC3\xBChren"},
        {"Zeit:", "90 Sekunden pro Runde"},
    };
    double y = 96;
    for (const auto& line : lines) {
        WhiteText(cr, line[0], 40, y, 18, Align::Left, Hex(0xFFE070));
        WhiteText(cr, line[1], 172, y, 18);
        y += 30;
    }
    GoldText(cr, "PUNKTE", W / 2.0, 262, 26, Align::Centre);
    struct Column {
        ZandrelSize size;
        double x, length;
        const char* points;
    };
    const Column columns[] = {{ZandrelSize::Large, 78, 120, "5"},
                              {ZandrelSize::Medium, 200, 92, "10"},
                              {ZandrelSize::Small, 302, 66, "15"},
                              {ZandrelSize::Tiny, 384, 42, "25"}};
    for (const Column& c : columns) {
        Zandrel(cr, c.size, c.x, 302, c.length, true, 1.2);
        GoldText(cr, c.points, c.x, 352, 28, Align::Centre);
    }
    cairo_save(cr);
    cairo_translate(cr, 446, 290);
    cairo_scale(cr, 0.57, 0.57);
    DrawSubmarine(cr, 0);
    cairo_restore(cr);
    GoldText(cr, "\xE2\x80\x93" "25", 526, 352, 28, Align::Centre);
    WhiteText(cr, "Je kleiner der Zandrel, desto mehr Punkte. Das U-Boot kostet Punkte!", W / 2.0, 384, 15, Align::Centre);
    Panel(cr, 100, 404, 440, 64);
    WhiteText(cr, "LEERTASTE", 300, 430, 20, Align::Right, Hex(0xFFE070));
    WhiteText(cr, "Spiel starten", 316, 430, 20);
    WhiteText(cr, "ESC", 300, 458, 20, Align::Right, Hex(0xFFE070));
    WhiteText(cr, "Beenden", 316, 458, 20);
    return canvas.ToRgba();
}

RgbaImage NamePicture() {
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    Backdrop(cr, 0x3333);
    Bubbles(cr, 0xB0B3, 22, 0, W, 0, 200);
    Zandrel(cr, ZandrelSize::Medium, 90, 390, 110, true, 0.7);
    Zandrel(cr, ZandrelSize::Small, 560, 370, 70, false, 2.7);
    GoldText(cr, "WER GEHT AUF DIE JAGD?", W / 2.0, 104, 34, Align::Centre);
    WhiteText(cr, "Gib deinen Namen ein:", W / 2.0, 190, 24, Align::Centre);
    Panel(cr, 188, 238, 436, 54);
    GoldText(cr, "Name:", 178, 274, 24, Align::Right);
    WhiteText(cr, "Enter = weiter", W / 2.0, 340, 22, Align::Centre, Hex(0xFFE070));
    WhiteText(cr, "R\xC3\xBC" "cktaste = l\xC3\xB6" "schen", W / 2.0, 366, 16, Align::Centre);
    return canvas.ToRgba();
}

RgbaImage HighScorePicture() {
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    Backdrop(cr, 0x4444, false);
    Bubbles(cr, 0xB0B4, 30, 0, W, 0, 200);
    GoldText(cr, "BESTENLISTE", W / 2.0, 100, 54, Align::Centre);
    WhiteText(cr, "Die besten Zandrel-J\xC3\xA4ger", W / 2.0, 146, 22, Align::Centre, Hex(0xBFF0FF));
    Zandrel(cr, ZandrelSize::Large, 80, 175, 110, true, 0.3);
    Zandrel(cr, ZandrelSize::Small, 570, 180, 64, false, 1.9);
    WhiteText(cr, "Name", 50, 230, 18, Align::Left, Hex(0xFFE070));
    WhiteText(cr, "Punkte", 500, 230, 18, Align::Left, Hex(0xFFE070));
    Panel(cr, 30, 240, 580, 208);
    // faint lines between the rows, in the gaps only
    cairo_set_source_rgba(cr, 0.55, 0.78, 0.92, 0.35);
    cairo_set_line_width(cr, 1);
    for (int row = 1; row < 5; ++row) {
        const double y = 250 + row * 40 - 5.5;
        cairo_move_to(cr, 44, y);
        cairo_line_to(cr, 596, y);
    }
    cairo_stroke(cr);
    WhiteText(cr, "Leertaste = weiter", W / 2.0, 471, 16, Align::Centre);
    return canvas.ToRgba();
}
