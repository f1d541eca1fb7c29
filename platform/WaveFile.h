#pragma once
// A sound of the library as a complete in-memory WAV file, so that the sound system decodes it
// by its own wave format (PCM, IEEE float, A-law, mu-law, ADPCM) and converts rate and sample
// format for the device.
#include "engine/Backend.h"

#include <cstdint>
#include <vector>

namespace platform {

// The format tags whose samples all have the size the bit depth says.
constexpr uint16_t kWavePcm = 1;
constexpr uint16_t kWaveIeeeFloat = 3;
constexpr uint16_t kWaveALaw = 6;
constexpr uint16_t kWaveMuLaw = 7;

// RIFF header, the sound's format chunk and its samples. For the fixed-size sample formats the
// block alignment and byte rate follow from channels and bit depth; compressed formats keep
// the library's own values, which their decoders need.
std::vector<uint8_t> WaveFile(const engine::SoundData& sound);

} // namespace platform
