#pragma once
// The animated GIF clip (giflib): the game's own 256 colours, exact, at 50 frames a second.
#include "clips/ClipEncoder.h"

namespace clips {

std::unique_ptr<ClipEncoder> MakeGifEncoder(int scale);

} // namespace clips
