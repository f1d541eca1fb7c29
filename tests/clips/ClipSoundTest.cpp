// The clip's sound, mixed as SDL_mixer mixes the game's: a sound starts with the frame it was
// played in, a play cuts its own sound and starts it again, other sounds add and clip.
#include "clips/ClipSound.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using clips::kSamplesPerFrame;

// 8-bit sounds at the clip's own rate, so that SDL converts only the samples: 128 + n becomes
// n / 128 of 32767, on both sides. For 64 < |n| < 128 that is 256 n - 1 (toward zero),
// whichever way SDL rounds.
constexpr int16_t Level(int n) {
    return static_cast<int16_t>(n > 0 ? 256 * n - 1 : 256 * n + 1);
}
constexpr uint8_t Sample(int n) {
    return static_cast<uint8_t>(128 + n);
}

engine::SoundData Sound(std::vector<uint8_t> samples, int32_t volume = 0, int32_t pan = 0) {
    engine::SoundData sound;
    sound.samplesPerSecond = clips::kSoundRate;
    sound.averageBytesPerSecond = clips::kSoundRate;
    sound.samples = std::move(samples);
    sound.volume = volume;
    sound.pan = pan;
    return sound;
}

// Two levels: the first frame's worth of samples, then another.
std::vector<uint8_t> Steps(uint8_t first, uint8_t then, size_t length = 2 * kSamplesPerFrame) {
    std::vector<uint8_t> samples(length, then);
    std::fill(samples.begin(), samples.begin() + kSamplesPerFrame, first);
    return samples;
}

struct Frame {
    std::array<int16_t, 2 * kSamplesPerFrame> stereo{};
    int16_t left(size_t i) const { return stereo[2 * i]; }
    int16_t right(size_t i) const { return stereo[2 * i + 1]; }
};

Frame Mix(clips::ClipMixer& mixer) {
    Frame frame;
    mixer.mixFrame(frame.stereo.data());
    return frame;
}

} // namespace

TEST(ClipSound, ASoundStartsWithItsFrameAndAPlayStartsItAgain) {
    clips::ClipMixer mixer;
    mixer.load({Sound(Steps(Sample(100), Sample(80)))});
    EXPECT_EQ(Mix(mixer).left(0), 0);
    mixer.play(0);
    const Frame first = Mix(mixer);
    EXPECT_EQ(first.left(0), Level(100)) << "from the frame's first sample";
    EXPECT_EQ(first.right(kSamplesPerFrame - 1), Level(100));
    // Played again while it sounds: cut, and from its start, not on from where it was.
    mixer.play(0);
    EXPECT_EQ(Mix(mixer).left(0), Level(100));
    EXPECT_EQ(Mix(mixer).left(0), Level(80));
    const Frame over = Mix(mixer);
    EXPECT_EQ(over.left(0), 0) << "a sound ends with its last sample";
}

TEST(ClipSound, SoundsOfOtherBuffersRingOnAddedAndClipped) {
    clips::ClipMixer mixer;
    mixer.load({Sound(Steps(Sample(100), Sample(100))), Sound(Steps(Sample(-70), Sample(-70))),
                Sound(Steps(Sample(70), Sample(70)))});
    mixer.play(0);
    mixer.play(1);
    EXPECT_EQ(Mix(mixer).left(5), Level(100) + Level(-70));
    mixer.play(2); // 100 - 70 + 70 and 100 + 70: beyond 16 bits
    EXPECT_EQ(Mix(mixer).left(5), Level(100) + Level(-70) + Level(70));
    mixer.play(1);
    mixer.stopAll();
    mixer.play(0);
    mixer.play(2);
    EXPECT_EQ(Mix(mixer).left(5), 32767);
    mixer.stopAll();
    EXPECT_EQ(Mix(mixer).left(5), 0);
}

// A sound's volume and pan in hundredths of a decibel, as the sound library keeps them: -20 dB
// is a tenth of the level (SDL_mixer's chunk volume 13 of 128), a pan to the right lowers the
// left side alone.
TEST(ClipSound, VolumeAndPanAsTheMixerAppliesThem) {
    clips::ClipMixer mixer;
    const std::vector<uint8_t> loud = Steps(Sample(100), Sample(100));
    mixer.load({Sound(loud, -2000), Sound(loud, 0, 2000), Sound(loud, -10000)});
    mixer.play(0);
    EXPECT_EQ(Mix(mixer).left(0), Level(100) * 13 / 128);
    mixer.stopAll();
    mixer.play(1);
    const Frame panned = Mix(mixer);
    EXPECT_EQ(panned.right(0), Level(100));
    EXPECT_EQ(panned.left(0), static_cast<int16_t>(Level(100) * (26.0f / 255.0f)));
    mixer.stopAll();
    mixer.play(2);
    EXPECT_EQ(Mix(mixer).left(0), 0);
}
