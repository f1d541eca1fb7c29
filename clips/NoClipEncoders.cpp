// A build without the encoders' libraries (Windows, the ARM64 cross build, the browser, whose
// page makes its clips itself): it makes no clips.
#include "clips/ClipEncoder.h"

namespace clips {

bool ClipsAvailable() {
    return false;
}

std::unique_ptr<ClipEncoder> MakeClipEncoder(ClipFormat, int) {
    return nullptr;
}

} // namespace clips
