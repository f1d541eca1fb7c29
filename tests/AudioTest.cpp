// The sound player on the headless backend, the mixer levels of the library's decibel settings,
// and the game's sounds reaching the device once the display has initialised.
#include "assets/gkslib.h"
#include "engine/GKAudio.h"
#include "engine/HeadlessBackend.h"
#include "platform/AudioLevels.h"
#include "support/ErrorText.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::ErrorText;

namespace {

TGKSoundLib ThreeSounds() {
    TGKSoundLib library;
    for (int i = 0; i < 3; ++i) {
        TSoundEntry sound;
        sound.Format.nSamplesPerSec = i == 2 ? 22000 : 11025;
        sound.Name = "s" + std::to_string(i);
        sound.Pan = -1000 * i;
        sound.Volume = -500 * i;
        sound.Data.assign(10 + i, static_cast<uint8_t>(128 + i));
        library.Sounds().Add(sound);
    }
    return library;
}

std::vector<int> PlayedIndices(const engine::HeadlessBackend& backend) {
    std::vector<int> indices;
    for (const auto& play : backend.soundsPlayed()) indices.push_back(play.index);
    return indices;
}

} // namespace

TEST(Audio, SoundBufferNeedsTheBuffersOfALibrary) {
    engine::HeadlessBackend backend;
    TGKAudio audio(backend);
    const char* message = "A library must be assigned to SoundLibrary";
    EXPECT_EQ(ErrorText([&] { audio.SoundBuffer(0); }), message);
    audio.Initialize(); // no library yet
    EXPECT_EQ(ErrorText([&] { audio.SoundBuffer(0); }), message);

    TGKSoundLib library = ThreeSounds();
    audio.SetSoundLibrary(&library); // assigned while audio runs: the buffers are built
    EXPECT_EQ(ErrorText([&] { audio.SoundBuffer(2); }), "no error");
    ASSERT_EQ(backend.soundBuffers().size(), 3u);
    const engine::SoundData& last = backend.soundBuffers()[2];
    EXPECT_EQ(last.samplesPerSecond, 22000u);
    EXPECT_EQ(last.pan, -2000);
    EXPECT_EQ(last.volume, -1000);
    EXPECT_EQ(last.samples, std::vector<uint8_t>(12, 130));
}

TEST(Audio, PlayFromStartRestartsASoundAndLetsOthersSoundOnWithoutWaiting) {
    engine::HeadlessBackend backend;
    TGKAudio audio(backend);
    TGKSoundLib library = ThreeSounds();
    audio.SetSoundLibrary(&library);
    EXPECT_TRUE(backend.soundBuffers().empty()) << "buffers wait for audio to start";
    audio.Initialize();
    const double start = backend.virtualMs();
    audio.SoundBuffer(2).PlayFromStart();
    audio.SoundBuffer(2).PlayFromStart(); // a second shot restarts the shot sound
    audio.SoundBuffer(1).PlayFromStart(); // a cry in the same frame plays alongside
    EXPECT_EQ(PlayedIndices(backend), (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(backend.virtualMs(), start) << "playing never blocks";
    EXPECT_THROW(audio.SoundBuffer(3), std::out_of_range);
}

TEST(AudioLevels, VolumeInHundredthsOfADecibelBecomesALinearMixLevel) {
    const std::pair<int32_t, int> cases[] = {
        {0, 128},   {-600, 64},  {-1000, 40}, {-2000, 13}, {-2250, 10},
        {-6000, 0}, {-10000, 0}, {-20000, 0}, {500, 128},
    };
    for (const auto& [volume, level] : cases)
        EXPECT_EQ(platform::VolumeToMixLevel(volume), level) << volume;
}

TEST(AudioLevels, TheVolumeStepsAreThreeDecibelsApartAndNothingIsSilent) {
    const std::pair<int, int> cases[] = {
        {10, 128}, {8, 64}, {6, 32}, {1, 6}, {0, 0}, {11, 128}, {-1, 0},
    };
    for (const auto& [step, level] : cases)
        EXPECT_EQ(platform::VolumeStepToMixLevel(step), level) << step;
}

TEST(AudioLevels, PanLowersTheSideAwayFromIt) {
    struct Case {
        int32_t pan;
        uint8_t left, right;
    };
    const Case cases[] = {
        {0, 255, 255},    {-10000, 255, 0}, {10000, 0, 255}, {600, 128, 255},
        {-600, 255, 128}, {-2200, 255, 20}, {20000, 0, 255},
    };
    for (const Case& c : cases) {
        const platform::PanLevels levels = platform::PanToLevels(c.pan);
        EXPECT_EQ(levels.left, c.left) << c.pan;
        EXPECT_EQ(levels.right, c.right) << c.pan;
    }
}

TEST(GameAudio, TheTenSoundsBecomeBuffersWhenTheDisplayHasInitialised) {
    testing_support::GameWorld idle(false);
    EXPECT_TRUE(idle.backend.soundBuffers().empty());

    testing_support::GameWorld world;
    const auto& buffers = world.backend.soundBuffers();
    ASSERT_EQ(buffers.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const TSoundEntry& sound = world.form->GKSoundLib.Sounds().GetSound(i);
        EXPECT_EQ(buffers[i].samplesPerSecond, sound.Format.nSamplesPerSec) << i;
        EXPECT_EQ(buffers[i].volume, sound.Volume) << i;
        EXPECT_EQ(buffers[i].pan, sound.Pan) << i;
        EXPECT_EQ(buffers[i].samples, sound.Data) << i;
    }
    EXPECT_EQ(buffers[8].samplesPerSecond, 22000u);
    world.form->GKAudio.SoundBuffer(8).PlayFromStart();
    ASSERT_FALSE(world.backend.soundsPlayed().empty());
    EXPECT_EQ(world.backend.soundsPlayed().back().index, 8);
}
