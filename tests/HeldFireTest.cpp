// The controls page's hold to fire and auto-reload: the pace of held fire, the magazine that
// reloads by itself, and rounds played with them that replay only with them.
#include "assets/GameSounds.h"
#include "engine/AtomicFile.h"
#include "game/Magazine.h"
#include "recording/RecordingRules.h"
#include "recording/RoundReplay.h"
#include "support/GameFixture.h"
#include "support/RecordedGame.h"
#include "support/Targets.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <vector>

using namespace testing_support;

namespace {

class HeldFire : public ::testing::Test {
  protected:
    void SetUp() override {
        StartEmptyRound(form);
        form.FPhase = phPlaying;
        world.backend.movePointer(320, 240);
    }
    // The frames (counted from 0) at which a shot was fired, over `frames` frames of aiming.
    std::vector<int> ShotFrames(int frames) {
        std::vector<int> shots;
        for (int frame = 0; frame < frames; ++frame) {
            const int32_t before = form.FShotsFired;
            form.AimAndShoot();
            world.backend.present(form.GKScreen.FrontSurface().Pixels(), 640, TPalette{});
            if (form.FShotsFired > before) shots.push_back(frame);
        }
        return shots;
    }
    int Reloads(size_t mark) const {
        const auto& played = world.backend.soundsPlayed();
        return static_cast<int>(
            std::count_if(played.begin() + mark, played.end(),
                          [](const auto& p) { return p.index == sound::Reload; }));
    }

    GameWorld world{true, 11};
    TAAForm& form = *world.form;
};

} // namespace

// Held, fire fires every 15 frames, a quarter of a second at the game's 60 frames a second, and
// never faster than a click's shot allows; only while the magazine has shots; not at all with
// the option off.
TEST_F(HeldFire, FiresFourTimesASecondWhileHeld) {
    world.backend.setKey(vk::LeftButton, true);
    EXPECT_TRUE(ShotFrames(60).empty()) << "off: holding does nothing";

    form.FHoldToFire = true;
    form.FFramesSinceShot = 0;
    form.GKScreen.MouseButton = 1; // the click that began the hold
    const std::vector<int> shots = ShotFrames(180);
    ASSERT_EQ(shots.size(), static_cast<size_t>(kMagazineSize)) << "until the magazine is empty";
    EXPECT_EQ(shots.front(), 0);
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i] - shots[i - 1], 15) << i;
    EXPECT_EQ(form.FShotsLeft, 0);

    // Let go, the next click fires at once again, held or not.
    world.backend.setKey(vk::LeftButton, false);
    form.FShotsLeft = kMagazineSize;
    ShotFrames(3);
    form.GKScreen.MouseButton = 1;
    EXPECT_EQ(ShotFrames(1), std::vector<int>{0});
}

// An emptied magazine reloads on the frame after its last shot, with its sound, and a left
// press latched meanwhile fires after it; without the option it stays empty.
TEST_F(HeldFire, AutoReloadRefillsTheFrameAfterTheLastShot) {
    for (const bool on : {false, true}) {
        form.FAutoReload = on;
        form.FShotsLeft = 1;
        const size_t mark = world.backend.soundsPlayed().size();
        form.GKScreen.MouseButton = 1;
        form.AimAndShoot();
        EXPECT_EQ(form.FShotsLeft, 0) << "the last shot's frame shows it empty";
        form.GKScreen.MouseButton = 1; // a click at once: latched, and silent while empty
        form.AimAndShoot();
        EXPECT_EQ(form.FShotsLeft, on ? kMagazineSize : 0) << on;
        EXPECT_EQ(Reloads(mark), on ? 1 : 0) << on;
        form.AimAndShoot();
        EXPECT_EQ(form.FShotsLeft, on ? kMagazineSize - 1 : 0) << "the latched press fired";
        form.GKScreen.MouseButton = 0;
    }
}

// A round with both options is recorded with them, and its replay, which sets them from the
// recording whatever the replaying game's settings say, reaches the same frames and score. The
// same answers replayed without the options ask other questions and are refused.
TEST(HeldFireRecording, ARoundWithTheOptionsReplaysWithThem) {
    RecordedGame game(9, "Held");
    const PlayedRound played = game.playRound(
        {.shots = 30, .endWithF12AtFrame = 2400, .holdToFire = true, .autoReload = true});
    ASSERT_FALSE(played.recordingPath.empty());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(engine::ReadWholeFile(played.recordingPath, bytes, recording::kLargestRecording));
    std::string error;
    std::optional<recording::Recording> recorded = recording::ReadRecording(bytes, error);
    ASSERT_TRUE(recorded) << error;
    EXPECT_TRUE(recorded->holdToFire);
    EXPECT_TRUE(recorded->autoReload);

    const recording::ReplayResult replayed = recording::VerifyRound(*recorded);
    ASSERT_TRUE(replayed.ok()) << replayed.error;
    EXPECT_EQ(replayed.score, played.score);
    // About fourteen holds of half a second each fired twice, and the magazine, never reloaded
    // by a press, reloaded by itself.
    EXPECT_GE(replayed.shots, 24);

    recording::Recording without = *recorded;
    without.holdToFire = without.autoReload = false;
    EXPECT_FALSE(recording::VerifyRound(without).ok());
    const std::vector<uint8_t> again = recording::EncodeRecording(*recorded);
    std::optional<recording::Recording> reread = recording::ReadRecording(again, error);
    ASSERT_TRUE(reread) << error;
    EXPECT_TRUE(recording::SameRound(*reread, *recorded));
    EXPECT_FALSE(recording::SameRound(without, *recorded));

    // An option this game does not know would replay otherwise than it was played: refused.
    std::vector<uint8_t> unknown = again;
    const auto opts =
        std::search(unknown.begin(), unknown.end(), std::begin("OPTS"), std::begin("OPTS") + 4);
    ASSERT_NE(opts, unknown.end());
    opts[8] |= 4;
    const uLong crc = crc32(0, unknown.data(), static_cast<uInt>(unknown.size() - 4));
    for (int i = 0; i < 4; ++i)
        unknown[unknown.size() - 4 + i] = static_cast<uint8_t>(crc >> 8 * i);
    EXPECT_FALSE(recording::ReadRecording(unknown, error));
    EXPECT_EQ(error, "the recording was played with options this game does not know");
}
