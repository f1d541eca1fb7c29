#pragma once
// The WebM clip: VP9 video (libvpx) and Opus sound (libopus), written by clips/WebmWriter.
#include "clips/ClipEncoder.h"

namespace clips {

std::unique_ptr<ClipEncoder> MakeWebmEncoder(int scale);

} // namespace clips
