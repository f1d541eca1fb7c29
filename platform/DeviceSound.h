#pragma once
// A sound of the library as the sound device plays it: decoded by its own wave format and
// converted by SDL to 16-bit stereo at the device's rate, as SDL_mixer loads it for a channel.
// A clip mixes the game's sounds from these, so that it sounds as the game did.
#include "engine/Backend.h"

#include <cstdint>
#include <vector>

namespace platform {

// Interleaved left and right samples at `rate`; empty for a format SDL cannot decode (the game
// leaves such a sound silent too).
std::vector<int16_t> DeviceSamples(const engine::SoundData& sound, int rate);

} // namespace platform
