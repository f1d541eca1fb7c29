/*
 * Plays a recorded round again without a display and turns one of its frames into a PNG. While
 * ReplayRound runs, onFrame keeps a copy of the frame with the largest rise in score, and onEnded
 * draws the final score onto it, cuts it and encodes it. Both callbacks work on locals of
 * MakeSharePicture by reference, so they are valid for that one call. Pixels are palette indices
 * throughout, so a frame and its palette must be kept together.
 */
#include "server/SharePicture.h"

#include "ZandrelVersion.h"
#include "engine/HeadlessBackend.h"
#include "recording/RecordingFile.h"
#include "recording/RoundReplay.h"
#include "shell/MainUnit.h"

#include <png.h>

#include <algorithm>
#include <string>

namespace scores {

namespace {

constexpr int kWidth = engine::kScreenWidth;
constexpr int kHeight = engine::kScreenHeight;
// The part of the game's 640x480 picture shown, each of its pixels doubled.
constexpr int kShownWidth = kSharePictureWidth / 2;
// Half of 1200x630: 600 by 315 of the game's pixels.
constexpr int kShownHeight = kSharePictureHeight / 2;
// Below the clock and the score the round shows in its top corners.
constexpr int kBelowDisplays = 34;
// The score's line from the shown part's top.
constexpr int kScoreY = 6;
// The crosshair's hot spot: the sprite the game moves to the pointer, in the world.
constexpr int32_t kHotSpotSprite = 1;

// The aim starts at the screen's middle, (320, 240), and stays there when no frame gains any
// score.
struct Frame {
    std::vector<uint8_t> pixels;
    TPalette palette{};
    TPoint aim{kWidth / 2, kHeight / 2};
};

void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

std::optional<std::vector<uint8_t>> Png(const std::vector<uint8_t>& page, const TPalette& palette,
                                        int left, int top) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return std::nullopt;
    }
    std::vector<png_byte> row(kSharePictureWidth);
    // libpng reports an error by jumping back to here. `out` and `row` are made before this point,
    // so the jump skips no constructor or destructor and the return frees them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::nullopt;
    }
    png_set_write_fn(png, &out, Append, nullptr);
    png_set_IHDR(png, info, kSharePictureWidth, kSharePictureHeight, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {palette[i].peRed, palette[i].peGreen, palette[i].peBlue};
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    for (int y = 0; y < kSharePictureHeight; ++y) {
        // Halving x and y doubles each pixel: the last row, 629, reads top + 314 and the last
        // column, 1199, left + 599. The caller must therefore keep left within 0 to 40 and top
        // within 0 to 165.
        const uint8_t* source = page.data() + static_cast<ptrdiff_t>(top + y / 2) * kWidth + left;
        for (int x = 0; x < kSharePictureWidth; ++x) row[x] = source[x / 2];
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

std::optional<std::vector<uint8_t>> MakeSharePicture(const std::vector<uint8_t>& recording) {
    std::string error;
    const std::optional<recording::Recording> round =
        recording::DecodeRecording(recording, kZandrelVersion, error);
    if (!round) return std::nullopt;

    engine::HeadlessBackend nowhere;
    Frame best;
    int32_t bestGain = 0, scoreBefore = 0;
    recording::ReplaySetup setup;
    setup.output = &nowhere;
    setup.onFrame = [&](recording::PlaybackBackend&, const TAAForm& form) {
        // The gain is against the frame just before, so scoreBefore moves on even when the frame
        // is not kept. Scores 0, 25, 25, 75, 125 gain 25, 0, 50, 50: the frame at 75 is kept, as
        // an equal gain later does not replace it.
        const int32_t gain = form.FScore - scoreBefore;
        scoreBefore = form.FScore;
        if (gain <= bestGain) return;
        bestGain = gain;
        best.pixels = nowhere.lastFrame().pixels;
        best.palette = nowhere.lastFrame().palette;
        const TGKSprite& hotSpot = *form.GKSpriteMgr.Sprites.Items(kHotSpotSprite);
        // From world to screen coordinates, by taking off the view's corner.
        best.aim = {hotSpot.X - form.FView.Left, hotSpot.Y - form.FView.Top};
    };
    std::optional<std::vector<uint8_t>> picture;
    // The score goes onto the chosen frame with the replaying game's own glyphs, while the game
    // is still there.
    setup.onEnded = [&](TAAForm& form, const recording::ReplayResult& result) {
        if (best.pixels.empty()) {
            best.pixels = nowhere.lastFrame().pixels;
            best.palette = nowhere.lastFrame().palette;
        }
        // Centred on the aim as far as the edges allow: an aim at x 600 asks for 300 and gets 40,
        // one at x 100 gets 0. The default aim gives 20 and 83.
        const int left = std::clamp(best.aim.X - kShownWidth / 2, 0, kWidth - kShownWidth);
        const int top =
            std::clamp(best.aim.Y - kShownHeight / 2, kBelowDisplays, kHeight - kShownHeight);
        TGKSurface& page = form.GKScreen.BackSurface();
        // The kept frame overwrites the game's own page, where the glyphs can be drawn. They land
        // as indices too, and take their colours from best.palette.
        page.WritePixels(0, 0, best.pixels.data(), kWidth, kHeight, kWidth);
        form.DrawCentredGlyphText(left + kShownWidth / 2, top + kScoreY,
                                  "SCORE: " + std::to_string(result.score));
        std::vector<uint8_t> drawn(static_cast<size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(page.Row(y), kWidth, drawn.data() + static_cast<ptrdiff_t>(y) * kWidth);
        picture = Png(drawn, best.palette, left, top);
    };
    // A picture already made is dropped when the replay does not end well.
    if (!recording::ReplayRound(*round, setup).ok()) return std::nullopt;
    return picture;
}

} // namespace scores
