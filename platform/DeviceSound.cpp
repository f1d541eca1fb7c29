/*
 * Wraps the sound as a WAV file in memory, has SDL decode it and converts the result in a single
 * buffer; a failure at either stage yields an empty vector.
 */
#include "platform/DeviceSound.h"

#include "platform/WaveFile.h"

#include <SDL.h>

#include <cstring>

namespace platform {

std::vector<int16_t> DeviceSamples(const engine::SoundData& sound, int rate) {
    // The same steps as Mix_LoadWAV_RW: SDL's WAV decoder, then SDL's converter to the device's
    // format. Neither needs SDL's audio to be started.
    const std::vector<uint8_t> wav = WaveFile(sound);
    SDL_AudioSpec wavFormat;
    Uint8* decoded = nullptr;
    Uint32 decodedBytes = 0;
    // The 1 makes SDL close the stream, also on failure, so the early return leaks nothing.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &wavFormat,
                        &decoded, &decodedBytes))
        return {};
    std::vector<int16_t> samples;
    SDL_AudioCVT conversion;
    // 0 means the format already matches; SDL_ConvertAudio then leaves the bytes as they are.
    if (SDL_BuildAudioCVT(&conversion, wavFormat.format, wavFormat.channels, wavFormat.freq,
                          AUDIO_S16SYS, 2, rate) >= 0) {
        // SDL converts in place, so the buffer needs len_mult times the decoded size for the
        // intermediate steps.
        std::vector<Uint8> buffer(static_cast<size_t>(decodedBytes) *
                                  static_cast<size_t>(conversion.len_mult));
        std::memcpy(buffer.data(), decoded, decodedBytes);
        conversion.buf = buffer.data();
        conversion.len = static_cast<int>(decodedBytes);
        if (SDL_ConvertAudio(&conversion) == 0) {
            // len_cvt counts bytes: 1000 frames of 8-bit mono at the device's rate become 4000
            // bytes, so 2000 samples.
            samples.resize(static_cast<size_t>(conversion.len_cvt) / sizeof(int16_t));
            std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(int16_t));
        }
    }
    SDL_FreeWAV(decoded);
    return samples;
}

} // namespace platform
