// The encoders of a build that has their libraries.
#include "clips/ClipEncoder.h"
#include "clips/GifClip.h"
#include "clips/WebmClip.h"
#include "clips/WebpClip.h"

namespace clips {

bool ClipsAvailable() {
    return true;
}

std::unique_ptr<ClipEncoder> MakeClipEncoder(ClipFormat format, int scale) {
    switch (format) {
    case ClipFormat::WebM: return MakeWebmEncoder(scale);
    case ClipFormat::Gif: return MakeGifEncoder(scale);
    case ClipFormat::WebP: return MakeWebpEncoder(scale);
    }
    return nullptr;
}

} // namespace clips
