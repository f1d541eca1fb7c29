#pragma once
// The sound of a clip, mixed as SDL_mixer mixes the game's sounds: one channel per sound, each
// sound converted for the device by SDL, its volume and pan applied, the channels added in
// their order with clipping. A play cuts its own sound and starts it again (PlayFromStart);
// the other sounds ring on. Always at full volume: the player's volume is the player's room.
#include "engine/Backend.h"

#include <cstdint>
#include <vector>

namespace clips {

// Opus codes 48 kHz; a frame of the game (1/60 s) is then exactly 800 samples.
constexpr int kSoundRate = 48000;
constexpr int kFramesPerSecond = 60;
constexpr int kSamplesPerFrame = kSoundRate / kFramesPerSecond;

class ClipMixer {
  public:
    // The sounds' buffers, replacing any made before (all silent).
    void load(const std::vector<engine::SoundData>& sounds);
    // Sound `index` from its first sample at the start of the next frame mixed.
    void play(int index);
    // Every sound silent.
    void stopAll();
    // The next 1/60 s: kSamplesPerFrame left and right pairs into `stereo`.
    void mixFrame(int16_t* stereo);

  private:
    struct Channel {
        std::vector<int16_t> samples; // interleaved stereo at kSoundRate, volume not applied
        int volume = 128;             // SDL_mixer's chunk volume, 0 ... 128
        float left = 1.0f;            // the pan's levels, 0 ... 1
        float right = 1.0f;
        size_t position = 0; // in samples of `samples`
        bool sounding = false;
    };
    std::vector<Channel> FChannels;
};

} // namespace clips
