/*
 * Paints the 640 x 480 pictures with cairo and records, for the words written through Page, the
 * ink they cover and the frame meant for them. A picture function creates a Page, paints scenery
 * and panels on its context, writes the words with Gold and Plain, and ends with Finish, which
 * hands over pixels and record together. Later painting covers earlier painting, so the order of
 * calls is also the order of depth. The words come from the caller while positions, sizes and
 * frames are fixed here, so a change of layout affects all languages alike.
 */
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

// A vertical gradient from top to bottom, with a dark band just below the middle that makes it
// look like metal. The caller owns the pattern and has to destroy it.
cairo_pattern_t* GoldPattern(double top, double bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    AddStop(p, 0.0, Hex(0xFFF8C4));
    AddStop(p, 0.4, Hex(0xFFD23C));
    AddStop(p, 0.55, Hex(0xD88A14));
    AddStop(p, 0.75, Hex(0xF2B230));
    AddStop(p, 1.0, Hex(0xFFE27A));
    return p;
}

const Colour kWhite = Hex(0xF4FAFF);
const Colour kYellow = Hex(0xFFE070);
const Colour kPaleBlue = Hex(0xBFF0FF);

// A picture being drawn, keeping a record of where its texts went.
class Page {
  public:
    cairo_t* cr() const { return FCanvas.cr(); }

    // A golden heading or figure.
    void Gold(const std::string& text, double x, double y, double size, Align align,
              const Box& frame) {
        // The gradient spans roughly the height of the capitals above the baseline y: size 24 at y
        // = 362 runs from 344 to 362. The style holds just a pointer to the pattern, so it is
        // destroyed after Put has drawn with it.
        cairo_pattern_t* gold = GoldPattern(y - size * 0.75, y);
        TextStyle style;
        style.size = size;
        style.edge = kGoldEdge;
        // The lower limits keep small text outlined: size 20 would give 1.43 and gets 1.5, while
        // size 54 gets about 3.86.
        style.edgeWidth = std::max(1.5, size / 14);
        style.shadow = std::max(2.0, size / 12);
        style.fillPattern = gold;
        Put(text, x, y, style, align, frame);
        cairo_pattern_destroy(gold);
    }

    // Plain text with a dark edge.
    void Plain(const std::string& text, double x, double y, double size, Align align, Colour fill,
               const Box& frame) {
        TextStyle style;
        style.size = size;
        style.fill = fill;
        style.edge = Hex(0x06101E);
        style.edgeWidth = std::max(1.2, size / 14);
        style.shadow = 2;
        Put(text, x, y, style, align, frame);
    }

    // Moves the record of texts out of the page, so this is the last call on a Page.
    DrawnPicture Finish() { return {FCanvas.ToRgba(), std::move(FTexts)}; }

  private:
    // The frame is recorded but does not clip or shrink the text: words too long for it are still
    // drawn in full. Measuring and drawing get the same position, style and alignment, so the
    // recorded ink belongs to what is painted.
    void Put(const std::string& text, double x, double y, const TextStyle& style, Align align,
             const Box& frame) {
        FTexts.push_back({text, TextInk(cr(), text, x, y, style, align), frame});
        DrawText(cr(), text, x, y, style, align);
    }

    Canvas FCanvas{W, H};
    std::vector<PlacedText> FTexts;
};

// Expects no current point in the context, because cairo_arc would join it to the circle with a
// line. The fill keeps the path so that the rim can be stroked on the same circle. The rim is at
// least 1 wide, which applies to radii below about 7.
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

// The radius is a product of two draws and lies between 1 and 9, with small bubbles more frequent
// than large ones. The generator is local, so raising count adds bubbles and leaves the earlier
// ones where they were.
void Bubbles(cairo_t* cr, uint64_t seed, int count, double x0, double x1, double y0, double y1) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i)
        Bubble(cr, rng.Range(x0, x1), rng.Range(y0, y1), rng.Range(2, 9) * rng.Range(0.5, 1.0));
}

// The sea floor along the bottom of a picture.
void SeaFloor(cairo_t* cr, double top, uint64_t seed) {
    // One generator serves the whole floor in sequence, so an added or removed draw changes
    // everything placed after it.
    Rng rng(seed);
    for (int i = 0; i < 14; ++i) {
        const double x = rng.Range(0, W);
        DrawSeaweed(cr, x, top + 30, rng.Range(50, 120), rng.Signed(),
                    Mix(Hex(0x2E8A3A), Hex(0x7AB848), rng.Uniform()));
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 0, H);
    // The two waves move the sand's edge by at most 15 around top. The seed shifts the long wave
    // by 0 to 6 radians: 0x3333 % 7 gives 3. Seaweed is placed at top + 30, below even the lowest
    // edge, so the sand painted over it hides its foot.
    for (double x = 0; x <= W; x += 4)
        cairo_line_to(cr, x, top + 10 * std::sin(x / 70 + seed % 7) + 5 * std::sin(x / 23));
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top - 10, 0, H);
    AddStop(p, 0, Hex(0xC8B488));
    AddStop(p, 1, Hex(0x5A4C3C));
    cairo_set_source(cr, p);
    // cairo_set_source took its own reference, so the pattern survives this until the fill has
    // used it.
    cairo_pattern_destroy(p);
    cairo_fill(cr);
    // Rocks, corals and starfish come after the sand and so lie on it. The rocks keep apart by
    // starting from x = 60, 290 and 520, each moved by at most 40.
    for (int i = 0; i < 3; ++i) {
        const double x = 60 + i * 230 + rng.Signed() * 40;
        Rock(cr, rng, x, top + 22, rng.Range(50, 90), rng.Range(20, 34),
             Mix(Hex(0x6A6258), Hex(0x5A6A70), rng.Uniform()));
    }
    for (int i = 0; i < 4; ++i) {
        const double x = rng.Range(20, W - 20);
        Coral(cr, rng, x, top + 30, rng.Range(12, 18), i % 2 ? Hex(0xE8505A) : Hex(0xF08A3A));
    }
    for (int i = 0; i < 5; ++i)
        Starfish(cr, rng.Range(0, W), top + rng.Range(30, 45), rng.Range(5, 7), rng.Uniform());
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
    // The line is centred on the panel's edge, so it reaches 1 beyond the given rectangle: a panel
    // from x = 100 to 540 covers 99 to 541.
    cairo_stroke(cr);
}

void Zandrel(cairo_t* cr, ZandrelSize size, double cx, double cy, double length, bool right,
             double phase) {
    // The fish is drawn in units of its own, in which 107 correspond to the wanted length. The
    // transforms apply to its points in reverse order: first the shift, which brings (52, -3) to
    // the origin, then the scaling, negative in x to mirror a fish facing left, then the move to
    // (cx, cy). The last argument, 1 / scale, is the size of one picture pixel in the fish's
    // units.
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
        // Each letter is measured alone and gets 2 extra as a gap. The sum centres the word, and
        // the same widths later advance x.
        widths.push_back(TextWidth(cr, std::string(1, c), measure) + 2);
        total += widths.back();
    }
    double x = (W - total) / 2;
    const double baseline = 168;
    for (size_t i = 0; i < letters.size(); ++i) {
        const double bob = 7 * std::sin(i * 1.3);
        const double tilt = 0.06 * std::sin(i * 2.1 + 0.5);
        cairo_save(cr);
        // With the origin in the middle of the letter's baseline, the tilt turns the letter about
        // that point, and everything up to the restore is placed relative to it.
        cairo_translate(cr, x + widths[i] / 2, baseline + bob);
        cairo_rotate(cr, tilt);
        // extruded depth: the letter repeated down and to the right in ever darker amber
        const std::string letter(1, letters[i]);
        constexpr int kDepth = 7;
        // Runs from the deepest layer to the nearest, so that each nearer one covers the one
        // behind. Layer 7 lies 4.9 right and 7 down, and it alone casts a shadow; shadows on the
        // others would darken the layers beneath.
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

DrawnPicture TitlePicture(const PictureWords& words) {
    Page page;
    cairo_t* cr = page.cr();
    Backdrop(cr, 0x7171E1);
    Zandrel(cr, ZandrelSize::Tiny, 120, 395, 40, true, 1.0);
    Zandrel(cr, ZandrelSize::Tiny, 560, 250, 36, false, 2.0);
    Zandrel(cr, ZandrelSize::Small, 500, 395, 80, false, 0.5);
    Zandrel(cr, ZandrelSize::Medium, 130, 300, 120, true, 2.5);
    Zandrel(cr, ZandrelSize::Large, 440, 320, 210, false, 4.0);
    // Painted after the fish, so bubbles float in front of them, but before the logo and the
    // words, which stay uncovered.
    Bubbles(cr, 0xB0B, 40, 0, W, 0, 430);
    Logo(cr);
    // between the logo and the swimmers, and along the bottom
    page.Plain(words.tagline, W / 2.0, 226, 28, Align::Centre, kPaleBlue, {40, 192, 600, 240});
    page.Plain(words.pressSpace, W / 2.0, 468, 16, Align::Centre, kWhite, {40, 448, 600, H});
    return page.Finish();
}

namespace {

DrawnPicture InstructionPage(const PictureWords& words, bool daily) {
    Page page;
    cairo_t* cr = page.cr();
    Backdrop(cr, 0x2222, false);
    Bubbles(cr, 0xB0B2, 25, 0, W, 0, H);
    page.Gold(words.howToPlay, W / 2.0, 40, 30, Align::Centre, {12, 4, 628, 50}); // above the panel

    // The controls: a row per action, a column for each way of playing; the rows that are the
    // same for all ways run across the columns.
    Panel(cr, 16, 54, 608, 216);
    struct Column {
        double left, right;
    };
    const Column action{24, 166}, mouse{166, 306}, keyboard{306, 446}, controller{446, 616};
    // Rows follow each other by 23.5, exactly the height of a cell's frame (17 above the baseline,
    // 6.5 below), so frames of neighbouring rows touch without overlapping. The headings at 74 and
    // eight rows put the last baseline at 262 and its frame's end at 268.5, just inside the panel,
    // which ends at 270. Another row would not fit.
    constexpr double kSize = 14, kRow = 23.5;
    // An empty text is skipped altogether, so it leaves no entry in the page's record either.
    const auto cell = [&](const std::string& text, const Column& column, double y, Colour fill) {
        if (!text.empty())
            page.Plain(text, column.left + 6, y, kSize, Align::Left, fill,
                       {column.left, y - 17, column.right, y + 6.5});
    };
    double y = 74;
    cell(words.mouse, mouse, y, kPaleBlue);
    cell(words.keyboard, keyboard, y, kPaleBlue);
    cell(words.controller, controller, y, kPaleBlue);
    // Moves the shared y down before drawing, as the loop below does, so it can be called between
    // two rows without further bookkeeping.
    const auto across = [&](const PictureWords::Row& row) {
        y += kRow;
        cell(row.action, action, y, kYellow);
        cell(row.how, {mouse.left, controller.right}, y, kWhite);
    };
    for (size_t i = 0; i < std::size(words.controls); ++i) {
        const PictureWords::Control& control = words.controls[i];
        y += kRow;
        cell(control.action, action, y, kYellow);
        cell(control.mouse, mouse, y, kWhite);
        cell(control.keyboard, keyboard, y, kWhite);
        cell(control.controller, controller, y, kWhite);
        // Reloading has its baseline at 144.5, scrolling gets 168, and the loop goes on with
        // pausing at 191.5.
        if (i == 2) across(words.scroll); // after reloading, before pausing
    }
    across(words.time);

    page.Gold(words.points, W / 2.0, 292, 20, Align::Centre, {12, 272, 628, 298});
    struct Points {
        ZandrelSize size;
        double x, length;
        const char* points;
    };
    // The figures' frames reach 40 to either side of x. The tightest pair is 302 and 384, whose
    // frames end at 342 and begin at 344.
    const Points columns[] = {{ZandrelSize::Large, 78, 100, "5"},
                              {ZandrelSize::Medium, 200, 80, "10"},
                              {ZandrelSize::Small, 302, 58, "15"},
                              {ZandrelSize::Tiny, 384, 38, "25"}};
    for (const Points& c : columns) {
        Zandrel(cr, c.size, c.x, 321, c.length, true, 1.2);
        page.Gold(c.points, c.x, 362, 24, Align::Centre, {c.x - 40, 340, c.x + 40, 368});
    }
    cairo_save(cr);
    cairo_translate(cr, 456, 305);
    cairo_scale(cr, 0.5, 0.5);
    DrawSubmarine(cr, 0);
    cairo_restore(cr);
    // An en dash in UTF-8 as the minus sign. The literal is split because a hex escape takes in
    // all hex digits that follow: written together, \x93 would swallow the 25.
    page.Gold("\xE2\x80\x93"
              "25",
              526, 362, 24, Align::Centre, {486, 340, 566, 368});
    page.Plain(words.pointsHint, W / 2.0, 386, 14, Align::Centre, kWhite, {8, 370, 632, 396});
    if (!daily) {
        Panel(cr, 100, 400, 440, 74);
        // two rows in the panel: the keys in a column of their own, then where they lead
        page.Plain(words.spaceKey, 300, 427, 18, Align::Right, kYellow, {108, 404, 308, 437});
        page.Plain(words.start, 316, 427, 18, Align::Left, kWhite, {310, 404, 532, 437});
        page.Plain(words.escapeKey, 300, 458, 18, Align::Right, kYellow, {108, 437, 308, 470});
        page.Plain(words.quit, 316, 458, 18, Align::Left, kWhite, {310, 437, 532, 470});
        return page.Finish();
    }
    // Three rows, closer together and in smaller letters, in a panel as wide reaching down to
    // the picture's edge: each row holds its letters' descenders too.
    Panel(cr, 100, 400, 440, 77);
    const struct {
        const char* key;
        const char* does;
    } rows[] = {{words.spaceKey, words.start},
                {words.dailyKey, words.dailyRound},
                {words.escapeKey, words.quit}};
    // The rows start at 401, 426 and 451, and the last ends at 476, inside the panel's lower edge
    // at 477. Keys end at x = 300 and their meanings begin at 316, as in the panel with two rows.
    double top = 401;
    for (const auto& row : rows) {
        page.Plain(row.key, 300, top + 17.5, 18, Align::Right, kYellow, {108, top, 308, top + 25});
        page.Plain(row.does, 316, top + 17.5, 18, Align::Left, kWhite, {310, top, 532, top + 25});
        top += 25;
    }
    return page.Finish();
}

} // namespace

DrawnPicture InstructionPicture(const PictureWords& words) {
    return InstructionPage(words, false);
}

// Shares seeds and layout with the other instruction picture, so the two differ only in the lower
// panel.
DrawnPicture DailyInstructionPicture(const PictureWords& words) {
    return InstructionPage(words, true);
}

DrawnPicture NamePicture(const PictureWords& words) {
    Page page;
    cairo_t* cr = page.cr();
    Backdrop(cr, 0x3333);
    Bubbles(cr, 0xB0B3, 22, 0, W, 0, 200);
    Zandrel(cr, ZandrelSize::Medium, 90, 390, 110, true, 0.7);
    Zandrel(cr, ZandrelSize::Small, 560, 370, 70, false, 2.7);
    page.Gold(words.whoHunts, W / 2.0, 104, 34, Align::Centre, {12, 60, 628, 124});
    page.Plain(words.enterYourName, W / 2.0, 190, 24, Align::Centre, kWhite, {40, 160, 600, 206});
    // The field for the typed name, left empty here. The game writes at (200, 250), 12 inside the
    // panel's left and upper edges, so the panel cannot move without the game's position.
    Panel(cr, 188, 238, 436, 54);
    page.Gold(words.nameLabel, 178, 274, 24, Align::Right,
              {12, 244, 184, 290}); // left of the field
    // between the two swimmers
    page.Plain(words.enterGoesOn, W / 2.0, 340, 22, Align::Centre, kYellow, {150, 316, 490, 348});
    page.Plain(words.backspaceDeletes, W / 2.0, 366, 16, Align::Centre, kWhite,
               {150, 348, 490, 378});
    return page.Finish();
}

DrawnPicture HighScorePicture(const PictureWords& words) {
    Page page;
    cairo_t* cr = page.cr();
    Backdrop(cr, 0x4444, false);
    Bubbles(cr, 0xB0B4, 30, 0, W, 0, 200);
    page.Gold(words.bestList, W / 2.0, 100, 54, Align::Centre, {12, 40, 628, 114});
    page.Plain(words.bestHunters, W / 2.0, 146, 22, Align::Centre, kPaleBlue,
               {140, 116, 500, 160}); // between the swimmers
    Zandrel(cr, ZandrelSize::Large, 80, 175, 110, true, 0.3);
    Zandrel(cr, ZandrelSize::Small, 570, 180, 64, false, 1.9);
    // above the columns of the panel
    page.Plain(words.nameColumn, 50, 230, 18, Align::Left, kYellow, {40, 208, 300, 240});
    // Name and points headings start at x = 50 and 500, where the game writes the names and scores
    // below them.
    page.Plain(words.pointsColumn, 500, 230, 18, Align::Left, kYellow, {490, 208, 620, 240});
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
    // The footer under the panel is the game's: the round's result and the online answer. The
    // way on stands in the top right corner.
    page.Plain(words.spaceGoesOn, W - 12, 24, 16, Align::Right, kWhite, {400, 4, W - 4, 34});
    return page.Finish();
}
