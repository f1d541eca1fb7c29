#pragma once
// The animated WebP clip (libwebp's animation encoder): lossless, so every pixel keeps the
// game's exact colour, at the game's 60 frames a second.
#include "clips/ClipEncoder.h"

namespace clips {

std::unique_ptr<ClipEncoder> MakeWebpEncoder(int scale);

} // namespace clips
