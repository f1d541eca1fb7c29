#pragma once
// What a clip is encoded into: frame by frame as the replay draws them, the whole file at the
// end. One encoder a format.
#include "clips/ClipReplay.h"
#include "shell/CommandLine.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace clips {

using ClipFormat = ClipOptions::Format;

// An encoder's library refused; what() says which and why.
struct ClipEncodingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ClipEncoder {
  public:
    virtual ~ClipEncoder() = default;
    // The next frame of the clip (1/60 s of the game).
    virtual void add(const ClipFrame& frame) = 0;
    // The whole file.
    virtual std::vector<uint8_t> finish() = 0;
};

// Whether this build has the encoders' libraries.
bool ClipsAvailable();

// WebM: VP9 video and Opus sound at 60 frames a second. GIF (no sound): at 50 frames a second,
// every sixth frame left out, in the game's palette. WebP (no sound): lossless, every frame.
// `scale` 1 or 2: the game's 640x480, or pixel-doubled. Nothing where !ClipsAvailable().
std::unique_ptr<ClipEncoder> MakeClipEncoder(ClipFormat format, int scale);

// The file name's ending for the format.
inline const char* ClipExtension(ClipFormat format) {
    switch (format) {
    case ClipFormat::Gif: return ".gif";
    case ClipFormat::WebP: return ".webp";
    case ClipFormat::WebM: break;
    }
    return ".webm";
}

} // namespace clips
