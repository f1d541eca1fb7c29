#pragma once
// Conversions from the sound library's DirectSound-style settings (hundredths of a decibel)
// to the linear levels of the mixer.
#include <cstdint>

namespace platform {

// Volume 0 (full) ... -10000 (silent) to a mixer chunk volume 0 ... 128.
int VolumeToMixLevel(int32_t hundredthsOfDecibel);

struct PanLevels {
    uint8_t left = 255;
    uint8_t right = 255;
};

// Pan -10000 (left only) ... 0 ... 10000 (right only): the side away from the pan is lowered
// by |pan| hundredths of a decibel, the other stays full.
PanLevels PanToLevels(int32_t pan);

} // namespace platform
