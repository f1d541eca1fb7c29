#include "platform/AudioLevels.h"

#include "engine/Backend.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
double Attenuation(int32_t hundredthsOfDecibel) {
    const int32_t clamped = std::clamp<int32_t>(hundredthsOfDecibel, -10000, 0);
    return clamped <= -10000 ? 0.0 : std::pow(10.0, clamped / 2000.0);
}
} // namespace

int VolumeToMixLevel(int32_t hundredthsOfDecibel) {
    return static_cast<int>(std::lround(128.0 * Attenuation(hundredthsOfDecibel)));
}

int VolumeStepToMixLevel(int step) {
    constexpr int32_t kStepHundredthsOfDecibel = 300;
    const int clamped = std::clamp(step, 0, engine::kFullVolume);
    if (clamped == 0) return 0;
    return VolumeToMixLevel((clamped - engine::kFullVolume) * kStepHundredthsOfDecibel);
}

PanLevels PanToLevels(int32_t pan) {
    const int32_t clamped = std::clamp<int32_t>(pan, -10000, 10000);
    const auto lowered = static_cast<uint8_t>(std::lround(255.0 * Attenuation(-std::abs(clamped))));
    PanLevels levels;
    if (clamped < 0) levels.right = lowered;
    if (clamped > 0) levels.left = lowered;
    return levels;
}

} // namespace platform
