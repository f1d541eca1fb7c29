#include "clips/web/PageClip.h"

#include "clips/ClipPicture.h"
#include "clips/ClipReplay.h"
#include "engine/AtomicFile.h"
#include "recording/RecordingRules.h"

#include <cstdio>

extern "C" {
// The page's side (clips/web/clip-library.js). A frame's picture, width x height pixels of
// blue, green, red and a byte more (as the page converts the palette, platform/PageConversion.h),
// and its kSamplesPerFrame stereo samples; suspends the program (Asyncify) until the page's
// encoders take more.
void zandrel_clip_frame(uint32_t number, uint32_t framesInAll, const uint32_t* pixels, int width,
                        int height, const int16_t* sound);
// The last frame was handed on (true), or the clip failed (false).
void zandrel_clip_done(bool made);
}

namespace clips {

int HandClipToPage(const std::string& path, const ClipOptions& options,
                   const recording::WatchSetup& words) {
    std::vector<uint8_t> bytes;
    std::string error = "cannot be read";
    std::optional<recording::Recording> round;
    if (engine::ReadWholeFile(path, bytes, recording::kLargestRecording + 1))
        round = recording::ReadRecording(bytes, error);
    if (!round) {
        std::fprintf(stderr, "zandrel: %s: %s\n", path.c_str(), error.c_str());
        zandrel_clip_done(false);
        return 1;
    }
    const ClipReplaySetup setup = ReplaySetupFor(options, words);
    const uint32_t inAll = std::max(round->frames, 1u);
    // Pixel-doubled unless asked otherwise, as the desktop's video clips are.
    const int scale = options.scale.value_or(2);
    const int width = engine::kScreenWidth * scale, height = engine::kScreenHeight * scale;
    std::vector<uint32_t> picture(static_cast<size_t>(width) * height);
    const ClipReplayResult replayed = ReplayForClip(*round, setup, [&](const ClipFrame& frame) {
        PageToArgb(frame.pixels, *frame.palette, scale, picture.data(), width);
        zandrel_clip_frame(frame.number, inAll, picture.data(), width, height, frame.sound);
    });
    if (!replayed.ok())
        std::fprintf(stderr, "zandrel: %s: %s\n", path.c_str(), replayed.error.c_str());
    zandrel_clip_done(replayed.ok());
    return replayed.ok() ? 0 : 1;
}

} // namespace clips
