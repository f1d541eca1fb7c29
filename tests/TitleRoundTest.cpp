// The round the second title picture plays when nobody plays: after 30 seconds without input,
// the day's best online round, else the best kept local one, else none; any key, click, touch or
// pad button ends it and the picture takes the press for none of its own; played to its end
// (and its card) the title sequence goes round. Heard at the game's volume, or not at all where
// the player chose a silent title round, and never where the player turned it off.
#include "engine/AtomicFile.h"
#include "recording/WatchRound.h"
#include "support/GameFixture.h"
#include "support/RecordedGame.h"
#include "support/ScriptedTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace testing_support;
using engine::HeadlessBackend;

namespace {

std::vector<uint8_t> ShortRound(uint32_t seed, const char* name) {
    RecordedGame game(seed, name, seed);
    const PlayedRound played = game.playRound({.shots = 6, .endWithF12AtFrame = 300});
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(engine::ReadWholeFile(played.recordingPath, bytes));
    return bytes;
}

const std::vector<uint8_t>& LocalRound() {
    static const std::vector<uint8_t> round = ShortRound(51, "Ada");
    return round;
}

const std::vector<uint8_t>& OnlineRound() {
    static const std::vector<uint8_t> round = ShortRound(52, "Bo");
    return round;
}

// Presents of the sequence: the first picture 55, its fade-out 51, the second picture 55.
constexpr uint64_t kSecondShown = 55 + 51 + 55;

class TitleRound : public ::testing::Test {
  protected:
    TitleRound() {
        form.BestKeptRecording = [] { return LocalRound(); };
        form.WatchRecording = [this](const std::vector<uint8_t>& bytes, bool title) {
            EXPECT_TRUE(title);
            played.push_back(bytes);
            startedAt.push_back(world.backend.virtualMs());
            const size_t soundsBefore = world.backend.soundsPlayed().size();
            const bool silent = form.FTitleRound == TitleRoundSetting::Silent;
            const recording::Watched watched =
                recording::WatchInGame(form, world.backend, bytes, true, silent);
            endedAt.push_back(world.backend.virtualMs());
            ends.push_back(watched.end);
            heard.push_back(world.backend.soundsPlayed().size() - soundsBefore);
            if (onEnded) onEnded(world.backend);
            return watched.end == recording::Watched::End::Pressed;
        };
        world.backend.onPresent = [this](const HeadlessBackend::PresentedFrame&) {
            if (world.backend.presentCount() == kSecondShown)
                secondShownAt = world.backend.virtualMs();
        };
    }

    // The title sequence, with Escape held `quitAfterMs` after the first title round ended (or
    // from the start, without one), so that it ends on the second picture.
    void RunTitle(double quitAfterMs = 60000) {
        if (!onEnded)
            onEnded = [quitAfterMs](HeadlessBackend& backend) {
                backend.keyDownAt(backend.virtualMs() + quitAfterMs, vk::Escape);
            };
        world.backend.keyDownAt(200000, vk::Escape); // should no round come at all
        form.TitleSequence();
    }

    GameWorld world{true, 5};
    TAAForm& form = *world.form;
    double secondShownAt = 0;
    std::function<void(HeadlessBackend&)> onEnded;
    std::vector<std::vector<uint8_t>> played;
    std::vector<double> startedAt, endedAt;
    std::vector<recording::Watched::End> ends;
    std::vector<size_t> heard;
};

} // namespace

// Nobody plays: after 30 seconds the round plays (after the picture's pause and its fade), to
// its end and its card, heard; then the sequence goes round to the first picture and the second
// one again, where the next 30 seconds start afresh.
TEST_F(TitleRound, ThirtySecondsWithoutInputPlayTheBestKeptRoundToItsEnd) {
    onEnded = [](HeadlessBackend& backend) {
        // Escape on the second picture before its next 30 seconds are up.
        backend.keyDownAt(backend.virtualMs() + 5000 + 2000 + 20000, vk::Escape);
    };
    RunTitle();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], LocalRound());
    EXPECT_EQ(ends[0], recording::Watched::End::Seen);
    const double fadeMs = 51 * HeadlessBackend::kFrameMs;
    EXPECT_NEAR(startedAt[0] - secondShownAt, 500 + 30000 + fadeMs, 30.0);
    // The round (300 frames and its opening's fade-in), then its card for five seconds.
    EXPECT_GT(endedAt[0] - startedAt[0], 5000 + recording::kTitleRoundCardMs);
    EXPECT_GT(heard[0], 0u);
    EXPECT_EQ(form.FPhase, phQuit);
    EXPECT_EQ(world.backend.volume(), engine::kFullVolume);
}

// Each kind of input ends it at once; the picture comes back and the press leads nowhere, also
// when it is held on past the picture's fade-in: Space would have led on to name entry.
TEST_F(TitleRound, AnyKeyClickTouchOrPadButtonEndsItAndThePressIsConsumed) {
    struct Press {
        const char* what;
        std::function<void(HeadlessBackend&, double)> make;
    };
    const Press presses[] = {
        {"Space", [](HeadlessBackend& b, double at) { b.holdKeyAt(at, vk::Space, 2000); }},
        {"Escape", [](HeadlessBackend& b, double at) { b.holdKeyAt(at, vk::Escape, 2000); }},
        {"an arrow key", [](HeadlessBackend& b, double at) { b.holdKeyAt(at, vk::Left, 300); }},
        {"a click",
         [](HeadlessBackend& b, double at) { b.clickAt(at, engine::MouseButtonCode::Right); }},
        {"a touch", [](HeadlessBackend& b, double at) { b.holdKeyAt(at, vk::LeftButton, 100); }},
        {"the pad's A", [](HeadlessBackend& b, double at) { b.holdKeyAt(at, vk::PadA, 200); }},
        {"the pad's Start",
         [](HeadlessBackend& b, double at) { b.holdKeyAt(at, vk::PadStart, 200); }},
    };
    for (const Press& press : presses) {
        GameWorld other{true, 5};
        TAAForm& game = *other.form;
        std::vector<double> started, ended;
        std::vector<bool> pressed;
        game.BestKeptRecording = [] { return LocalRound(); };
        game.WatchRecording = [&](const std::vector<uint8_t>& bytes, bool) {
            const double at = other.backend.virtualMs() + 3000; // in the round
            press.make(other.backend, at);
            started.push_back(at);
            const auto watched = recording::WatchInGame(game, other.backend, bytes, true);
            ended.push_back(other.backend.virtualMs());
            pressed.push_back(watched.end == recording::Watched::End::Pressed);
            // The picture back, and then Escape: the program ends there.
            other.backend.keyDownAt(other.backend.virtualMs() + 4000, vk::Escape);
            return pressed.back();
        };
        other.backend.keyDownAt(400000, vk::Return); // should the press lead to name entry
        game.TitleSequence();
        ASSERT_EQ(pressed.size(), 1u) << press.what;
        EXPECT_TRUE(pressed[0]) << press.what;
        EXPECT_LT(ended[0] - started[0], 100.0) << press.what << ": at once";
        EXPECT_EQ(game.FPhase, phQuit) << press.what << ": the press led nowhere";
    }
}

// Silent: no sound is heard, the volume is the game's again afterwards. Off: no round at all.
TEST_F(TitleRound, ASilentTitleRoundIsNotHeardAndOneTurnedOffNeverComes) {
    form.FTitleRound = TitleRoundSetting::Silent;
    RunTitle(1000);
    ASSERT_EQ(played.size(), 1u);
    const std::vector<int>& levels = world.backend.volumeLevels();
    EXPECT_NE(std::find(levels.begin(), levels.end(), 0), levels.end()) << "silent";
    EXPECT_EQ(world.backend.volume(), engine::kFullVolume) << "the game's volume again";

    GameWorld off{true, 5};
    bool asked = false;
    off.form->FTitleRound = TitleRoundSetting::Off;
    off.form->BestKeptRecording = [&asked] {
        asked = true;
        return LocalRound();
    };
    off.form->WatchRecording = [](const std::vector<uint8_t>&, bool) { return false; };
    off.backend.keyDownAt(120000, vk::Escape);
    off.form->TitleSequence();
    EXPECT_FALSE(asked);
    EXPECT_EQ(off.form->FPhase, phQuit);
}

// With an online table the day's best round plays, fetched while the picture shows; where the
// table has none or does not answer, the best kept local round; where there is neither, none.
TEST_F(TitleRound, TheDaysBestOnlineRoundComesFirstThenTheBestKeptOne) {
    ScriptedTables tables;
    tables.fill(engine::TableKind::Today, 3, 7);
    tables.recordings[7] = OnlineRound();
    form.OnlineTables = &tables;
    RunTitle(1000);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], OnlineRound());
    ASSERT_FALSE(tables.asked.empty());
    EXPECT_EQ(tables.asked[0].kind, engine::TableKind::Today);
    EXPECT_EQ(tables.recordingsAsked, std::vector<int64_t>{7});

    for (const bool reachable : {true, false}) {
        GameWorld other{true, 5};
        ScriptedTables empty;
        empty.reachable = reachable;
        other.form->OnlineTables = &empty;
        std::vector<std::vector<uint8_t>> shown;
        other.form->BestKeptRecording = [] { return LocalRound(); };
        other.form->WatchRecording = [&](const std::vector<uint8_t>& bytes, bool) {
            shown.push_back(bytes);
            other.backend.keyDownAt(other.backend.virtualMs() + 8000, vk::Escape);
            return false;
        };
        other.form->TitleSequence();
        EXPECT_EQ(shown, std::vector<std::vector<uint8_t>>{LocalRound()}) << reachable;
    }

    GameWorld none{true, 5};
    bool watched = false;
    none.form->BestKeptRecording = [] { return std::nullopt; };
    none.form->WatchRecording = [&watched](const std::vector<uint8_t>&, bool) {
        return watched = true;
    };
    none.backend.keyDownAt(90000, vk::Escape);
    none.form->TitleSequence();
    EXPECT_FALSE(watched) << "the title stays as it is";
    EXPECT_EQ(none.form->FPhase, phQuit);
}
