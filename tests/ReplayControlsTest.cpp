// Watching a recorded round with the viewer's keys: F turns fast-forward on and off, Space pauses
// and goes on, Left and Right skip 10 seconds back and forth, Escape leaves; a round the title
// plays ends on any key. None of it changes what the replay computes.
#include "ZandrelVersion.h"
#include "engine/AtomicFile.h"
#include "engine/HeadlessBackend.h"
#include "recording/RecordingFile.h"
#include "recording/ReplayControls.h"
#include "recording/WatchRound.h"
#include "support/RecordedGame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace testing_support;
using engine::HeadlessBackend;
using recording::Watched;

namespace {

// A round of 25 seconds, recorded once for every test here.
const recording::Recording& Round() {
    static const recording::Recording round = [] {
        RecordedGame game(41, "Ada", 41);
        const PlayedRound played = game.playRound({.shots = 20, .endWithF12AtFrame = 1500});
        std::vector<uint8_t> bytes;
        engine::ReadWholeFile(played.recordingPath, bytes);
        std::string error;
        return recording::DecodeRecording(bytes, kZandrelVersion, error).value();
    }();
    return round;
}

// What the window showed: per present, a hash of everything but the label's corner and one of
// the corner; and the sounds played.
struct Shown {
    std::vector<uint64_t> outside, corner;
    size_t sounds = 0;
    Watched watched;
    size_t presents() const { return outside.size(); }
};

uint64_t Hash(const std::vector<uint8_t>& pixels, bool corner) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; x += 8)
            if ((y >= 450 && x < 400) == corner) {
                uint64_t word;
                std::memcpy(&word, &pixels[y * 640 + x], sizeof word);
                h = (h ^ word) * 0x100000001B3ull;
            }
    return h;
}

// Watches the round with the keys `script` holds at virtual times; Enter held throughout leaves
// the last card as soon as it shows (the replayed round never sees the viewer's keys).
Shown Watch(const std::function<void(HeadlessBackend&)>& script, bool titleRound = false) {
    HeadlessBackend window;
    Shown shown;
    window.onPresent = [&](const HeadlessBackend::PresentedFrame& frame) {
        shown.outside.push_back(Hash(frame.pixels, false));
        shown.corner.push_back(Hash(frame.pixels, true));
    };
    if (!titleRound) window.setKey(vk::Return, true);
    if (script) script(window);
    shown.watched = recording::WatchRound(Round(), window,
                                          {.language = "de", .titleRound = titleRound});
    shown.sounds = window.soundsPlayed().size();
    return shown;
}

// Ten seconds into the round (after its opening's fade).
constexpr double kInPlayMs = 10000;

const Shown& Plain() {
    static const Shown plain = Watch(nullptr);
    return plain;
}

} // namespace

TEST(ReplayControls, FastForwardIsATapOnAndATapOff) {
    const Shown plain = Plain();
    ASSERT_EQ(plain.watched.end, Watched::End::Seen) << plain.watched.result.error;
    // Four seconds at four times the pace show a quarter of their 960 frames.
    const Shown fast = Watch([](HeadlessBackend& w) {
        w.holdKeyAt(kInPlayMs, vk::F, 100);
        w.holdKeyAt(kInPlayMs + 4000, vk::F, 100);
    });
    EXPECT_EQ(fast.watched.end, Watched::End::Seen);
    EXPECT_NEAR(static_cast<double>(plain.presents() - fast.presents()), 720.0, 30.0);
    EXPECT_EQ(fast.watched.result.digest, plain.watched.result.digest);
    EXPECT_EQ(fast.watched.result.score, plain.watched.result.score);
}

TEST(ReplayControls, SpacePausesOnTheFrameShownAndGoesOnWhereItStopped) {
    const Shown plain = Plain();
    const Shown paused = Watch([](HeadlessBackend& w) {
        w.holdKeyAt(kInPlayMs, vk::Space, 100);
        w.holdKeyAt(kInPlayMs + 3000, vk::Space, 100);
    });
    ASSERT_EQ(paused.watched.end, Watched::End::Seen);
    EXPECT_EQ(paused.watched.result.digest, plain.watched.result.digest);
    // Three seconds more of presents, all of one picture, the label saying so.
    ASSERT_NEAR(static_cast<double>(paused.presents() - plain.presents()), 180.0, 8.0);
    const size_t first = static_cast<size_t>(kInPlayMs / HeadlessBackend::kFrameMs) + 10;
    for (size_t f = first; f < first + 160; ++f) {
        ASSERT_EQ(paused.outside[f], paused.outside[first]) << "frame " << f;
        ASSERT_EQ(paused.corner[f], paused.corner[first]) << "frame " << f;
    }
    EXPECT_NE(paused.corner[first], paused.corner[first - 20]) << "the label says PAUSE";
    // Before the pause and after it, the same frames as without one.
    EXPECT_EQ(paused.outside[first - 20], plain.outside[first - 20]);
    EXPECT_EQ(paused.outside.back(), plain.outside.back());
}

TEST(ReplayControls, TheArrowKeysSkipTenSecondsForthAndBack) {
    const Shown plain = Plain();
    const Shown forth = Watch([](HeadlessBackend& w) { w.holdKeyAt(kInPlayMs, vk::Right, 100); });
    const Shown back = Watch([](HeadlessBackend& w) {
        w.holdKeyAt(kInPlayMs + 5000, vk::PadLeftShoulder, 100);
    });
    for (const Shown* shown : {&forth, &back}) {
        ASSERT_EQ(shown->watched.end, Watched::End::Seen) << shown->watched.result.error;
        EXPECT_EQ(shown->watched.result.digest, plain.watched.result.digest);
        EXPECT_EQ(shown->outside.back(), plain.outside.back());
    }
    EXPECT_NEAR(static_cast<double>(plain.presents() - forth.presents()), 600.0, 8.0);
    EXPECT_LT(forth.sounds, plain.sounds) << "a skip is not heard";
    // Back: the round starts again, unseen, and goes on from ten seconds before.
    EXPECT_NEAR(static_cast<double>(back.presents() - plain.presents()), 600.0, 8.0);
}

TEST(ReplayControls, EscapeLeavesAtOnceAndATitleRoundEndsOnAnyPress) {
    const Shown left = Watch([](HeadlessBackend& w) { w.holdKeyAt(kInPlayMs, vk::Escape, 100); });
    EXPECT_EQ(left.watched.end, Watched::End::Left);
    EXPECT_NEAR(static_cast<double>(left.presents()), kInPlayMs / HeadlessBackend::kFrameMs, 3.0);

    const std::function<void(HeadlessBackend&)> presses[] = {
        [](HeadlessBackend& w) { w.holdKeyAt(kInPlayMs, vk::Space, 100); },
        [](HeadlessBackend& w) { w.holdKeyAt(kInPlayMs, vk::PadA, 100); },
        [](HeadlessBackend& w) { w.clickAt(kInPlayMs, engine::MouseButtonCode::Right); },
        [](HeadlessBackend& w) { w.typeAt(kInPlayMs, 'q'); },
    };
    for (const auto& press : presses) {
        const Shown title = Watch(press, true);
        EXPECT_EQ(title.watched.end, Watched::End::Pressed);
        EXPECT_NEAR(static_cast<double>(title.presents()), kInPlayMs / HeadlessBackend::kFrameMs,
                    3.0);
    }
    // Nobody pressing: the round plays to its end and its card goes after a few seconds.
    const Shown untouched = Watch(nullptr, true);
    EXPECT_EQ(untouched.watched.end, Watched::End::Seen);
    EXPECT_EQ(untouched.watched.result.digest, Plain().watched.result.digest);
}
