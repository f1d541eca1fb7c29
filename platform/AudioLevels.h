#pragma once
// Conversions from the sound library's DirectSound-style settings (hundredths of a decibel),
// and from the player's volume, to the linear levels of the mixer.
#include <cstdint>

namespace platform {

// Volume 0 (full) ... -10000 (silent) to a mixer chunk volume 0 ... 128.
int VolumeToMixLevel(int32_t hundredthsOfDecibel);

// The player's volume step, 0 ... engine::kFullVolume, to a mixer channel volume 0 ... 128:
// each step 3 dB below the next, as loudness is heard, and 0 silent.
int VolumeStepToMixLevel(int step);

struct PanLevels {
    uint8_t left = 255;
    uint8_t right = 255;
};

// Pan -10000 (left only) ... 0 ... 10000 (right only): the side away from the pan is lowered
// by |pan| hundredths of a decibel, the other stays full.
PanLevels PanToLevels(int32_t pan);

} // namespace platform
