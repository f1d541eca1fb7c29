/*
 * Turns the generated assets back into PNG and WAV files that a person can look at and listen to.
 * WritePreviews drives it all: palette pictures become RGBA through LibraryRgba or PictureRgba,
 * Paint puts them on a Canvas, and WritePng stores the result. Sheets and strips lay library
 * images out with labels, while Scene stacks the four layers with figures, magazine and text into
 * one screen. The helpers share no state beyond constants; they get the assets they read as
 * arguments.
 */
#include "assets/Preview.h"

#include "assets/Colour.h"
#include "assets/LibraryLayout.h"
#include "assets/Raster.h"
#include "assets/SoundPreview.h"
#include "assets/TextArt.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kScreenWidth = 640, kScreenHeight = 480, kWorldRight = 4000;

// Library image `index` as RGBA; index 0 transparent.
RgbaImage LibraryRgba(const TGKImages& library, int index) {
    const TImgHdr& h = library.GetImageHeader(index);
    RgbaImage image{h.Width, h.Height, std::vector<uint8_t>(static_cast<size_t>(h.Width) * h.Height * 4, 0)};
    // The source steps by RowBytes from row to row, while RgbaImage rows are packed at width * 4.
    // Using the plain width here would shear the picture wherever the two differ.
    const int rowBytes = RowBytes(h.Width);
    for (int y = 0; y < h.Height; ++y)
        for (int x = 0; x < h.Width; ++x) {
            const uint8_t i = h.Bits[static_cast<size_t>(y) * rowBytes + x];
            // A skipped pixel keeps the four zero bytes the vector started with, so it is fully
            // transparent.
            if (i == 0) continue;
            const TPaletteEntry& e = library.Palette[i];
            uint8_t* p = image.At(x, y);
            p[0] = e.peRed, p[1] = e.peGreen, p[2] = e.peBlue, p[3] = 255;
        }
    return image;
}

// These pixels are packed without row padding, so one running index serves both sides. With
// zeroIsClear false, index 0 is an ordinary palette colour, as the backmost layer and the
// full-screen pictures need.
RgbaImage PictureRgba(const IndexedPicture& picture, bool zeroIsClear) {
    RgbaImage image{picture.width, picture.height,
                    std::vector<uint8_t>(static_cast<size_t>(picture.width) * picture.height * 4, 0)};
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const uint8_t index = picture.pixels[i];
        if (zeroIsClear && index == 0) continue;
        const TPaletteEntry& e = picture.palette[index];
        image.pixels[i * 4] = e.peRed, image.pixels[i * 4 + 1] = e.peGreen, image.pixels[i * 4 + 2] = e.peBlue;
        image.pixels[i * 4 + 3] = 255;
    }
    return image;
}

void Paint(cairo_t* cr, const RgbaImage& image, double x, double y, double scale = 1) {
    cairo_surface_t* s = SurfaceFromRgba(image);
    cairo_save(cr);
    // Translating before scaling keeps x and y in target pixels: at scale 3, x = 100 still lands
    // at 100 and not at 300.
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, s, 0, 0);
    // Nearest-neighbour filtering shows enlarged pixels as hard squares, so single pixels can be
    // checked.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

// y is the baseline of the text, not its top, which is why callers add some rows below the
// picture's lower edge.
void Label(cairo_t* cr, const std::string& text, double x, double y, double size = 10) {
    SelectFont(cr, size, false);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

void Background(cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.16, 0.3, 0.42);
    cairo_paint(cr);
}

// Small pictures are enlarged: 40 wide is shown at 120, 41 at 82, and 101 stays as it is.
double ScaleFor(int width) { return width <= 40 ? 3 : width <= 100 ? 2 : 1; }

void ContactSheet(const TGKImages& library, const std::string& path) {
    constexpr int kSheetWidth = 1800;
    // lay out first to know the height
    struct Placed {
        int index;
        double x, y, scale;
    };
    std::vector<Placed> placed;
    double x = 8, y = 8, rowHeight = 0;
    for (int i = 0; i < library.Count(); ++i) {
        const TImgHdr& h = library.GetImageHeader(i);
        const double s = ScaleFor(h.Width);
        // A cell is at least 40 wide so that the label has room, plus a gap of 10; the 16 extra
        // rows hold the label. A picture 29 wide is scaled to 87 and takes 97.
        const double w = std::max(h.Width * s, 40.0) + 10, hh = h.Height * s + 16;
        // y must move down by the finished row's height before that height is reset for the new
        // row.
        if (x + w > kSheetWidth) x = 8, y += rowHeight, rowHeight = 0;
        placed.push_back({i, x, y, s});
        x += w;
        rowHeight = std::max(rowHeight, hh);
    }
    // The last row never wrapped, so its height is not in y yet and is added here.
    Canvas sheet(kSheetWidth, static_cast<int>(y + rowHeight + 8));
    cairo_t* cr = sheet.cr();
    Background(cr);
    for (const Placed& p : placed) {
        const TImgHdr& h = library.GetImageHeader(p.index);
        Paint(cr, LibraryRgba(library, p.index), p.x, p.y, p.scale);
        Label(cr, std::to_string(p.index) + " " + h.Name, p.x, p.y + h.Height * p.scale + 11, 9);
    }
    WritePng(sheet.Surface(), path);
}

void Strip(const TGKImages& library, const std::vector<int>& frames, const std::string& path) {
    int width = 8, height = 0;
    // The first frame sets the scale for the whole strip, so size changes between frames stay
    // visible. The list must not be empty.
    const double s = ScaleFor(library.GetImageHeader(frames[0]).Width);
    for (int f : frames) {
        width += static_cast<int>(library.GetImageHeader(f).Width * s) + 6;
        height = std::max(height, static_cast<int>(library.GetImageHeader(f).Height * s));
    }
    Canvas strip(width, height + 26);
    cairo_t* cr = strip.cr();
    Background(cr);
    double x = 4;
    for (int f : frames) {
        Paint(cr, LibraryRgba(library, f), x, 4, s);
        Label(cr, std::to_string(f), x, height + 20);
        x += library.GetImageHeader(f).Width * s + 6;
    }
    WritePng(strip.Surface(), path);
}

std::vector<int> Run(int first, int count) {
    std::vector<int> frames;
    for (int i = 0; i < count; ++i) frames.push_back(first + i);
    return frames;
}

// The glyph pass of the game's score and clock text: returns the column after the text.
int GlyphText(cairo_t* cr, const TGKImages& library, int x, int y, const std::string& text) {
    for (char c : text) {
        int index = -1;
        if (c >= '0' && c <= '9') index = layout::kFirstDigit + (c - '0');
        if (c >= 'A' && c <= 'Z') index = layout::kFirstLetter + (c - 'A');
        if (c == ':') index = layout::kFirstPunctuation;
        if (c == '-') index = layout::kFirstPunctuation + 14;
        // Characters without a glyph here, such as a space or a lower-case letter, only move the
        // column by 10.
        if (index < 0) {
            x += 10;
            continue;
        }
        const TImgHdr& h = library.GetImageHeader(index);
        if (cr) Paint(cr, LibraryRgba(library, index), x, y + (29 - h.Height) / 2);
        x += h.Width + 1;
    }
    return x;
}

int LayerScroll(int pictureWidth, int viewLeft) {
    // Maps view positions 0 ... 3359 onto 0 ... pictureWidth - 643, so layers of different widths
    // move at different speeds. For a picture 1283 wide, viewLeft 1680 gives 640 * 1680 / 3359,
    // rounded to 320.
    return static_cast<int>(std::nearbyint(static_cast<double>(pictureWidth - kScreenWidth - 3) * viewLeft /
                                           (kWorldRight - kScreenWidth - 1)));
}

// One screen of the round as the game composes it: the layers at their scroll positions with
// a few figures between them, the magazine, the score and the clock.
void Scene(const GeneratedAssets& a, int viewLeft, const std::string& path) {
    Canvas page(kScreenWidth, kScreenHeight);
    cairo_t* cr = page.cr();
    const int ys[4] = {0, 103, 271, 350};
    const int steps[4] = {0, 0, 1, 1};
    struct Figure {
        int layer, image, x, y;
    };
    const Figure figures[] = {{1, 232 + 5, 300, 190}, {1, 200 + 9, 520, 120}, {1, 267, 100, 300},
                              {2, 104 + 3, 150, 250}, {2, 72 + 20, 420, 330}, {2, 342, 240, 60},
                              {3, 168 + 7, 380, 210}, {3, 136 + 15, 60, 380}, {3, 269, 600, 200},
                              {4, 8 + 11, 90, 300},   {4, 40 + 25, 430, 120}, {4, 358, 300, 360},
                              {4, 273, 560, 400}};
    // Layers are painted from back to front, so the order of this loop decides what hides what.
    for (int layer = 0; layer < 4; ++layer) {
        const IndexedPicture& p = a.layers[layer];
        // The front layer moves exactly with the view; the other three scale the view to their own
        // width.
        const int position = (layer == 3 ? viewLeft : LayerScroll(p.width, viewLeft)) + steps[layer];
        const RgbaImage rgba = PictureRgba(p, layer > 0);
        Paint(cr, rgba, -position, ys[layer]);
        Paint(cr, rgba, p.width - position, ys[layer]); // wrap-around copy
        // The table counts layers from 1: a figure of layer 1 is painted right after picture 0,
        // and opaque pixels of pictures 1 to 3 can cover it.
        for (const Figure& f : figures)
            if (f.layer == layer + 1 || (layer == 2 && f.layer == 4)) Paint(cr, LibraryRgba(a.library, f.image), f.x, f.y);
    }
    const TImgHdr& cartridge = a.library.GetImageHeader(layout::kCartridge);
    // Cartridges are set from the right edge leftwards. At a width of 10 the first stands at x =
    // 628 and the eighth at 544.
    for (int i = 1; i <= 8; ++i)
        Paint(cr, LibraryRgba(a.library, layout::kCartridge), kScreenWidth - i * (cartridge.Width + 2),
              kScreenHeight - cartridge.Height - 2);
    const std::string score = "SCORE: 0";
    // A measuring pass without a context: the end column minus the start is the text's width,
    // which the next call uses to align the score to the right edge.
    const int end = GlyphText(nullptr, a.library, kScreenWidth, 0, score);
    GlyphText(cr, a.library, kScreenWidth - (end - kScreenWidth), 0, score);
    GlyphText(cr, a.library, 0, 0, "ZEIT: 1:30");
    // The crosshair's centre is its pixel (15, 15), so subtracting 15 puts that pixel on (320,
    // 240).
    Paint(cr, LibraryRgba(a.library, layout::kFirstCrosshair + 2), 320 - 15, 240 - 15);
    WritePng(page.Surface(), path);
}

void GlyphSheet(const TGKImages& library, const std::string& path) {
    Canvas sheet(900, 140);
    cairo_t* cr = sheet.cr();
    Background(cr);
    GlyphText(cr, library, 8, 8, "SCORE: 120   ZEIT: 1:30   -25");
    GlyphText(cr, library, 8, 48, "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
    double x = 8;
    // Drawn by index, because GlyphText maps only the colon and the hyphen among the punctuation
    // glyphs.
    for (int i = 0; i < 24; ++i) {
        const int index = layout::kFirstPunctuation + i;
        const TImgHdr& h = library.GetImageHeader(index);
        Paint(cr, LibraryRgba(library, index), x, 90 + (29 - h.Height) / 2);
        x += h.Width + 6;
    }
    WritePng(sheet.Surface(), path);
}

} // namespace

void WritePreviews(const GeneratedAssets& a, const std::string& dir) {
    ContactSheet(a.library, dir + "/library.png");
    // Swim and hit strips share one name pattern, so a code has to differ between the two lists
    // for its strip to get a file of its own.
    for (const auto* ranges : {&layout::SwimRanges(), &layout::HitRanges()})
        for (const ZandrelRange& r : *ranges)
            Strip(a.library, Run(r.first, r.count), dir + "/anim-" + r.code + ".png");
    // The frames run up and back down, showing one full pulse.
    Strip(a.library, {2, 3, 4, 5, 6, 5, 4, 3, 2}, dir + "/anim-crosshair.png");
    Strip(a.library, Run(layout::kFirstBubble, layout::kBubbleCount), dir + "/anim-bubbles.png");
    Strip(a.library, Run(layout::kFirstSubmarine, layout::kSubmarineFrames), dir + "/anim-submarine.png");
    Strip(a.library, {layout::kCoin, layout::kRoundFigure, layout::kFirstCluster, layout::kFirstCluster + 1,
                      layout::kFirstCluster + 2, layout::kCartridge},
          dir + "/props.png");
    GlyphSheet(a.library, dir + "/glyphs.png");
    for (int i = 0; i < 4; ++i) {
        const RgbaImage rgba = PictureRgba(a.layers[i], i > 0);
        Canvas c(rgba.width, rgba.height);
        cairo_set_source_rgb(c.cr(), 1, 0, 1); // see-through pixels show magenta
        cairo_paint(c.cr());
        Paint(c.cr(), rgba, 0, 0);
        WritePng(c.Surface(), dir + "/layer" + std::to_string(i) + ".png");
    }
    // The left end, the middle and the right end of the world: 4000 - 640 = 3360.
    for (int view : {0, 1680, 3360}) Scene(a, view, dir + "/scene-" + std::to_string(view) + ".png");
    const auto writePicture = [&](const std::string& name, const IndexedPicture& picture) {
        // The surface belongs to this lambda, which destroys it once the PNG is written.
        cairo_surface_t* s = SurfaceFromRgba(PictureRgba(picture, false));
        WritePng(s, dir + "/picture-" + name + ".png");
        cairo_surface_destroy(s);
    };
    for (const NamedPicture& p : a.pictures) writePicture(p.name, p.picture);
    for (const TranslatedPicture& t : a.translations) writePicture(t.name, t.picture);
    for (int i = 0; i < a.sounds.Count(); ++i) {
        const TSoundEntry& sound = a.sounds.GetSound(i);
        WriteWav(sound, dir + "/sound-" + sound.Name + ".wav");
        WriteSoundPicture(sound, dir + "/sound-" + sound.Name + ".png");
    }
}
