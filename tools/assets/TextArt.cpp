/*
 * Sets, measures and draws text with Cairo, using font files loaded directly through FreeType.
 * SelectFont is the common base: measuring, outlining and drawing all go through it, so their
 * sizes agree. TextInk and DrawText apply the same alignment and edge rules, so the box from one
 * fits the drawing of the other. The measuring and drawing functions restore the context's
 * settings, but building text replaces its current path.
 */
#include "assets/TextArt.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>
#include <string>

namespace {

constexpr const char* kFontDirectory = "/usr/share/fonts/truetype/dejavu/";

// DejaVu Sans read straight from its files, so the letters come out the same whatever the
// font configuration of the machine. The faces live as long as the program.
cairo_font_face_t* Face(bool bold) {
    struct Faces {
        FT_Library library = nullptr;
        cairo_font_face_t* regular = nullptr;
        cairo_font_face_t* bold = nullptr;
    };
    // Loaded on the first call and then reused. If a font cannot be read the exception leaves this
    // uninitialised, and the next call tries again.
    static const Faces faces = [] {
        Faces f;
        if (FT_Init_FreeType(&f.library) != 0) throw std::runtime_error("FreeType failed to start");
        const auto load = [&](const char* file) {
            const std::string path = std::string(kFontDirectory) + file;
            FT_Face face = nullptr;
            if (FT_New_Face(f.library, path.c_str(), 0, &face) != 0)
                throw std::runtime_error("cannot read the font " + path + " (package fonts-dejavu-core)");
            // Cairo does not take ownership of the FT_Face, which must outlive the font face made
            // from it; neither it nor the library is released here.
            return cairo_ft_font_face_create_for_ft_face(face, 0);
        };
        f.regular = load("DejaVuSans.ttf");
        f.bold = load("DejaVuSans-Bold.ttf");
        return f;
    }();
    return bold ? faces.bold : faces.regular;
}

} // namespace

// Changes the context's font until the caller restores it, so wrap it in cairo_save and
// cairo_restore. With hinting off, letter shapes and advances scale evenly with the size instead
// of snapping to whole pixels.
void SelectFont(cairo_t* cr, double size, bool bold) {
    cairo_set_font_face(cr, Face(bold));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Fits the ink of the text, not its advance, exactly into the box at x, y by stretching both
// directions independently. The text needs visible ink, since its width and height are divisors.
// The caller frees the result with cairo_path_destroy.
cairo_path_t* GlyphOutline(cairo_t* cr, const std::string& text, double x, double y, double width,
                           double height) {
    cairo_save(cr);
    SelectFont(cr, 200, true);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_text_path(cr, text.c_str());
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_path_t* raw = cairo_copy_path(cr);
    cairo_new_path(cr);
    // These apply to the points in reverse: ink corner to the origin, scale, then move to x, y.
    // Ink 400 wide fitted to a width of 200 is scaled by 0.5.
    cairo_translate(cr, x, y);
    cairo_scale(cr, width / (x2 - x1), height / (y2 - y1));
    cairo_translate(cr, -x1, -y1);
    cairo_append_path(cr, raw);
    cairo_path_destroy(raw);
    cairo_restore(cr); // the path stays, in device coordinates
    // Copied after the restore, so the points are in the caller's own coordinates.
    cairo_path_t* fitted = cairo_copy_path(cr);
    cairo_new_path(cr);
    return fitted;
}

double TextWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
    cairo_save(cr);
    SelectFont(cr, style.size, style.bold);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_restore(cr);
    // The advance includes the space around the letters and any trailing blanks, but not the edge
    // or shadow.
    return extents.x_advance;
}

namespace {

// Gives the left starting point for text anchored at x: with x = 100 and a width of 40, centred
// text starts at 80 and right-aligned text at 60.
double AlignedX(cairo_t* cr, const std::string& text, double x, const TextStyle& style,
                Align align) {
    const double width = TextWidth(cr, text, style);
    if (align == Align::Centre) return x - width / 2;
    if (align == Align::Right) return x - width;
    return x;
}

} // namespace

// Computes the box DrawText would cover with the same arguments, without painting. y is the
// baseline, so the top normally lies above it.
Box TextInk(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style,
            Align align) {
    x = AlignedX(cr, text, x, style, align);
    cairo_save(cr);
    SelectFont(cr, style.size, style.bold);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    Box ink;
    if (style.edgeWidth > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The stroke is centred on the outline, so only half of it lies outside the letter;
        // doubling the width makes edgeWidth the visible part.
        cairo_set_line_width(cr, style.edgeWidth * 2);
        cairo_stroke_extents(cr, &ink.left, &ink.top, &ink.right, &ink.bottom);
    } else {
        cairo_fill_extents(cr, &ink.left, &ink.top, &ink.right, &ink.bottom);
    }
    cairo_new_path(cr);
    cairo_restore(cr);
    if (style.shadow > 0) { // the shadow lies down and to the right
        ink.right += style.shadow;
        ink.bottom += style.shadow;
    }
    return ink;
}

double DrawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style,
                Align align) {
    // Measured without edge or shadow, so these do not shift the alignment; the same width is
    // returned for placing what follows.
    const double width = TextWidth(cr, text, style);
    if (align == Align::Centre) x -= width / 2;
    if (align == Align::Right) x -= width;
    cairo_save(cr);
    SelectFont(cr, style.size, style.bold);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (style.shadow > 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + style.shadow, y + style.shadow);
        cairo_text_path(cr, text.c_str());
        cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
        // The shadow gets the edge's thickness too, so it matches the outlined letter rather than
        // the bare one.
        if (style.edgeWidth > 0) {
            cairo_set_line_width(cr, style.edgeWidth * 2);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (style.edgeWidth > 0) {
        SetColour(cr, style.edge);
        cairo_set_line_width(cr, style.edgeWidth * 2);
        // The edge goes down before the fill, which then covers its inner half and keeps the
        // letter's shape at full weight.
        cairo_stroke_preserve(cr);
    }
    // A pattern takes precedence over the plain fill colour. It is only borrowed here, so
    // releasing it stays with the caller.
    if (style.fillPattern) {
        cairo_set_source(cr, style.fillPattern);
    } else {
        SetColour(cr, style.fill);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    return width;
}
