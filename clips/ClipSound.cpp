/*
 * Keeps a channel for each loaded sound and adds the sounding ones into one frame's block at a
 * time. Playing and stopping only change a channel's position and flag; mixFrame does the work and
 * moves the positions on. Nothing is locked, so calls must not overlap.
 */
#include "clips/ClipSound.h"

#include "platform/AudioLevels.h"
#include "platform/DeviceSound.h"

#include <algorithm>

namespace clips {

void ClipMixer::load(const std::vector<engine::SoundData>& sounds) {
    FChannels.clear();
    for (const engine::SoundData& sound : sounds) {
        Channel channel;
        channel.samples = platform::DeviceSamples(sound, kSoundRate);
        channel.volume = platform::VolumeToMixLevel(sound.volume);
        const platform::PanLevels pan = platform::PanToLevels(sound.pan);
        channel.left = static_cast<float>(pan.left) / 255.0f;
        channel.right = static_cast<float>(pan.right) / 255.0f;
        FChannels.push_back(std::move(channel));
    }
}

void ClipMixer::play(int index) {
    if (index < 0 || index >= static_cast<int>(FChannels.size())) return;
    Channel& channel = FChannels[static_cast<size_t>(index)];
    channel.position = 0;
    // An empty sound is never marked as sounding.
    channel.sounding = !channel.samples.empty();
}

void ClipMixer::stopAll() {
    for (Channel& channel : FChannels) channel.sounding = false;
}

void ClipMixer::mixFrame(int16_t* stereo) {
    std::fill(stereo, stereo + 2 * kSamplesPerFrame, int16_t{0});
    for (Channel& channel : FChannels) {
        if (!channel.sounding) continue;
        // Positions count left and right values separately: a sound of 2000 values gives 1600 to
        // one frame and 400 to the next, whose rest stays silent.
        const size_t count =
            std::min<size_t>(2 * kSamplesPerFrame, channel.samples.size() - channel.position);
        const int16_t* source = channel.samples.data() + channel.position;
        for (size_t i = 0; i < count; ++i) {
            // SDL_mixer's panning effect scales the channel's copy (truncating), then
            // SDL_MixAudioFormat adds it at the channel's volume and clips the sum.
            const float level = i % 2 == 0 ? channel.left : channel.right;
            const int panned = static_cast<int16_t>(static_cast<float>(source[i]) * level);
            const int sum = stereo[i] + panned * channel.volume / 128;
            // Clipping after each channel makes their order matter: 30000 + 10000 is held at
            // 32767, and a following -10000 leaves 22767, not 30000.
            stereo[i] = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
        }
        channel.position += count;
        if (channel.position >= channel.samples.size()) channel.sounding = false;
    }
}

} // namespace clips
