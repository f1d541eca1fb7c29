#include "platform/WaveFile.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform {

namespace {

bool FixedSampleSize(uint16_t formatTag) {
    return formatTag == kWavePcm || formatTag == kWaveIeeeFloat || formatTag == kWaveALaw ||
           formatTag == kWaveMuLaw;
}

} // namespace

std::vector<uint8_t> WaveFile(const engine::SoundData& sound) {
    // Plain PCM has the classic 16-byte format chunk; every other format the 18-byte one with
    // an extra size of 0: the library keeps no extra format bytes, and the decoders that need
    // them refuse the sound rather than play it wrongly.
    const uint32_t formatBytes = sound.formatTag == kWavePcm ? 16 : 18;
    const uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size());
    uint16_t blockAlign = sound.blockAlign;
    uint32_t averageBytesPerSecond = sound.averageBytesPerSecond;
    if (FixedSampleSize(sound.formatTag)) {
        blockAlign = static_cast<uint16_t>(sound.channels * (sound.bitsPerSample / 8));
        averageBytesPerSecond = sound.samplesPerSecond * blockAlign;
    }

    std::vector<uint8_t> wav(28 + formatBytes + dataBytes);
    size_t at = 0;
    auto text = [&](const char* fourCharacters) {
        std::memcpy(&wav[at], fourCharacters, 4);
        at += 4;
    };
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav[at++] = static_cast<uint8_t>(value >> (8 * i));
    };
    text("RIFF");
    put(4 + (8 + formatBytes) + (8 + dataBytes), 4);
    text("WAVE");
    text("fmt ");
    put(formatBytes, 4);
    put(sound.formatTag, 2);
    put(sound.channels, 2);
    put(sound.samplesPerSecond, 4);
    put(averageBytesPerSecond, 4);
    put(blockAlign, 2);
    put(sound.bitsPerSample, 2);
    if (formatBytes == 18) put(0, 2);
    text("data");
    put(dataBytes, 4);
    std::copy(sound.samples.begin(), sound.samples.end(), wav.begin() + static_cast<ptrdiff_t>(at));
    return wav;
}

} // namespace platform
