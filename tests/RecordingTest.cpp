// Recordings: every round that reaches its end is kept as a file from which the game's own code
// plays the round again, frame for frame; files that were tampered with are refused, each with
// its own reason; the folder keeps the table's rounds and the last ones.
#include "ZandrelVersion.h"
#include "engine/AtomicFile.h"
#include "engine/FilePath.h"
#include "engine/HeadlessBackend.h"
#include "engine/NullBackend.h"
#include "platform/FilesFolder.h"
#include "recording/RecordingBackend.h"
#include "recording/RecordingFile.h"
#include "recording/RecordingRules.h"
#include "recording/RoundRecorder.h"
#include "recording/RoundReplay.h"
#include "recording/WatchScreens.h"
#include "support/AllocationProbe.h"
#include "support/KeptRound.h"
#include "support/RecordedGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(engine::ReadWholeFile(path, bytes)) << path;
    return bytes;
}

recording::Recording Load(const std::string& path) {
    std::string error;
    auto recording = recording::DecodeRecording(Bytes(path), kZandrelVersion, error);
    EXPECT_TRUE(recording) << error;
    return recording.value_or(recording::Recording{});
}

struct Replayed {
    recording::ReplayResult result;
    std::vector<uint64_t> frameStates;
    std::vector<int> sounds;
};

// The round replayed into a headless window, drawn, or nowhere, not drawn.
Replayed Replay(const recording::Recording& recording, bool draw) {
    Replayed replayed;
    engine::HeadlessBackend window;
    engine::NullBackend nowhere;
    recording::ReplaySetup setup;
    setup.output = draw ? static_cast<engine::Backend*>(&window) : &nowhere;
    setup.draw = draw;
    setup.onFrame = [&](recording::PlaybackBackend& playback, const TAAForm& form) {
        replayed.frameStates.push_back(FrameState(form, playback.clockNow()));
    };
    replayed.result = recording::ReplayRound(recording, setup);
    for (const auto& play : window.soundsPlayed()) replayed.sounds.push_back(play.index);
    return replayed;
}

// The answers again, each changed by `change`, which drops it by returning false.
recording::RoundAnswers Rewritten(const recording::RoundAnswers& answers,
                                  const std::function<bool(recording::Answer&)>& change) {
    recording::RoundAnswers out;
    recording::AnswerWriter writer(out);
    recording::AnswerReader reader(answers);
    recording::Answer answer;
    while (!reader.atEnd() && reader.next(answer))
        if (change(answer)) writer.add(answer);
    return out;
}

// What checking the file says: its JSON line's error, or "" when it verifies.
std::string Check(const std::vector<uint8_t>& bytes) {
    std::string error;
    const auto recording = recording::DecodeRecording(bytes, kZandrelVersion, error);
    if (!recording) return error;
    return Replay(*recording, false).result.error;
}

} // namespace

TEST(RoundRecording, ARecordedRoundReplaysFrameForFrameWithTheSameSoundsAndScore) {
    RecordedGame game(77, "Ada");
    const PlayedRound played = game.playRound({});
    ASSERT_FALSE(played.recordingPath.empty());
    EXPECT_GT(played.score, 0) << "the script hits zandrels";
    const recording::Recording recording = Load(played.recordingPath);
    EXPECT_EQ(recording.playerName, "Ada");
    EXPECT_EQ(recording.score, played.score);
    EXPECT_EQ(recording.shots, 40);

    const Replayed drawn = Replay(recording, true);
    ASSERT_TRUE(drawn.result.ok()) << drawn.result.error;
    EXPECT_EQ(drawn.result.score, played.score);
    EXPECT_EQ(drawn.result.shots, 40);
    EXPECT_EQ(drawn.result.hits, recording.hits);
    EXPECT_EQ(drawn.frameStates, played.frameStates);
    EXPECT_EQ(drawn.sounds, played.sounds);

    // Leaving the drawing out changes nothing of the outcome, frame by frame.
    const Replayed undrawn = Replay(recording, false);
    ASSERT_TRUE(undrawn.result.ok()) << undrawn.result.error;
    EXPECT_EQ(undrawn.frameStates, drawn.frameStates);
    EXPECT_EQ(undrawn.result.digest, drawn.result.digest);
}

// Nothing of a round's outcome reads what was drawn: replays with and without the drawing agree
// on every frame's state, on many rounds.
TEST(RoundRecording, DrawnAndUndrawnReplaysAgreeOnEveryFrame) {
    for (const uint32_t seed : {21u, 22u, 23u, 24u}) {
        RecordedGame game(seed, "Gus", seed);
        const PlayedRound played = game.playRound({.shots = 30, .endWithF12AtFrame = 1200});
        const recording::Recording recording = Load(played.recordingPath);
        const Replayed drawn = Replay(recording, true), undrawn = Replay(recording, false);
        ASSERT_TRUE(drawn.result.ok() && undrawn.result.ok()) << seed << ": " << drawn.result.error;
        EXPECT_EQ(undrawn.frameStates, drawn.frameStates) << seed;
        EXPECT_EQ(undrawn.frameStates, played.frameStates) << seed;
        EXPECT_EQ(undrawn.result.digest, drawn.result.digest) << seed;
        EXPECT_EQ(undrawn.result.score, drawn.result.score) << seed;
        EXPECT_EQ(undrawn.result.shots, drawn.result.shots) << seed;
        EXPECT_EQ(undrawn.result.hits, drawn.result.hits) << seed;
    }
}

// Watching a round: a label over each of its frames, in the viewer's language, and at its end a
// card with its result that stays until a key. Neither changes what the replay computes.
TEST(RoundRecording, AWatchedRoundIsLabelledAndEndsOnACardWithoutChangingItsOutcome) {
    RecordedGame game(31, "J\xFCrgen", 31);
    const PlayedRound played = game.playRound({.shots = 10, .endWithF12AtFrame = 240});
    const recording::Recording recording = Load(played.recordingPath);
    const recording::ReplayResult checked = recording::VerifyRound(recording);
    ASSERT_TRUE(checked.ok()) << checked.error;

    // Per presented frame: a hash of everything outside the label's corner, and of the corner.
    struct Shown {
        std::vector<uint64_t> outside, corner;
    };
    const auto hash = [](uint64_t h, uint8_t byte) { return (h ^ byte) * 0x100000001B3ull; };
    const auto watch = [&](const char* language, bool watching, Shown& shown,
                           engine::HeadlessBackend& window, double& cardShownAt) {
        recording::ReplaySetup setup;
        setup.output = &window;
        setup.language = language;
        if (watching) {
            setup.drawOver = [](TAAForm& form) { recording::DrawReplayLabel(form, {}); };
            setup.onEnded = [&](TAAForm& form, const recording::ReplayResult& result) {
                cardShownAt = -1;
                recording::ShowReplayEnd(form, result);
            };
        }
        window.onPresent = [&](const engine::HeadlessBackend::PresentedFrame& frame) {
            if (cardShownAt < 0) {
                cardShownAt = window.virtualMs();
                window.holdKeyAt(cardShownAt + 1500, vk::Space, 100);
            }
            uint64_t outside = 0, corner = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    const bool inCorner = y >= 450 && x < 400;
                    uint64_t& h = inCorner ? corner : outside;
                    h = hash(h, frame.pixels[y * 640 + x]);
                }
            shown.outside.push_back(outside);
            shown.corner.push_back(corner);
        };
        return recording::ReplayRound(recording, setup);
    };

    std::vector<uint64_t> corners[2];
    for (int i = 0; i < 2; ++i) {
        const char* language = i == 0 ? "de" : "en";
        Shown plain, watched;
        engine::HeadlessBackend plainWindow, window;
        double noCard = 0, cardShownAt = 0;
        const recording::ReplayResult result = watch(language, true, watched, window, cardShownAt);
        watch(language, false, plain, plainWindow, noCard);
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(recording::ResultJson(result, "v"), recording::ResultJson(checked, "v"));

        // The round: alike but for the label in its corner, from its first frame of play on
        // (after the black palette, the opening frame and the 51 steps of its fade-in).
        ASSERT_EQ(watched.outside.size(), plain.outside.size() + 1) << "and one card";
        const size_t opening = plain.outside.size() - result.frames + 53;
        for (size_t f = 0; f < plain.outside.size(); ++f) {
            ASSERT_EQ(watched.outside[f], plain.outside[f]) << language << " frame " << f;
            EXPECT_EQ(watched.corner[f] != plain.corner[f], f >= opening)
                << language << " frame " << f;
        }
        corners[i] = watched.corner;

        // The card: the round's last frame dimmed, the name in yellow and the result in white
        // over it at full brightness; shown until Space was held.
        const auto& card = window.lastFrame();
        EXPECT_GE(window.virtualMs(), cardShownAt + 1500) << "it waited for the key";
        int yellow = 0, white = 0;
        for (int y = 170; y < 280; ++y)
            for (int x = 0; x < 640; ++x) {
                const TPaletteEntry c = card.palette[card.pixels[y * 640 + x]];
                yellow += c.peRed > 220 && c.peGreen > 220 && c.peBlue < 60;
                white += c.peRed > 220 && c.peGreen > 220 && c.peBlue > 220;
            }
        EXPECT_GT(yellow, 100) << language << ": the name";
        EXPECT_GT(white, 400) << language << ": the result and the way on";
        int bright = 0;
        for (int y = 300; y < 440; ++y)
            for (int x = 0; x < 640; ++x) {
                const TPaletteEntry c = card.palette[card.pixels[y * 640 + x]];
                bright += std::max({c.peRed, c.peGreen, c.peBlue}) > 110;
            }
        EXPECT_EQ(bright, 0) << language << ": the round's still is dimmed";
    }
    EXPECT_NE(corners[0][corners[0].size() - 2], corners[1][corners[1].size() - 2])
        << "the label speaks the viewer's language";
}

// Everything a round depends on is in its file: rounds played after other rounds, pauses, lost
// focus and a table with other names replay alike.
TEST(RoundRecording, RoundsLaterInAGameAndRoundsWithPausesReplayToo) {
    RecordedGame game(5, "Bo");
    const PlayedRound first =
        game.playRound({.shots = 12, .endWithF12AtFrame = 900, .pauseAtFrame = 200});
    const PlayedRound second = game.playRound({.shots = 30, .loseFocusAtFrame = 1000});
    for (const PlayedRound* played : {&first, &second}) {
        ASSERT_FALSE(played->recordingPath.empty());
        const Replayed replayed = Replay(Load(played->recordingPath), false);
        ASSERT_TRUE(replayed.result.ok()) << replayed.result.error;
        EXPECT_EQ(replayed.frameStates, played->frameStates);
        EXPECT_EQ(replayed.result.score, played->score);
    }
}

TEST(RoundRecording, RoundsPlayedWithAControllerReplayAndForeignKeyPressesAreRefused) {
    RecordedGame game(6, "Pad");
    const PlayedRound played = game.playRound(
        {.shots = 25, .endWithF12AtFrame = 1500, .withPad = true, .unplugAtFrame = 400});
    ASSERT_FALSE(played.recordingPath.empty());
    const recording::Recording recording = Load(played.recordingPath);
    const Replayed replayed = Replay(recording, false);
    ASSERT_TRUE(replayed.result.ok()) << replayed.result.error;
    EXPECT_EQ(replayed.frameStates, played.frameStates);
    EXPECT_EQ(replayed.result.score, played.score);
    EXPECT_GT(played.score, 0);

    // A press of a key that no backend reports as one (a letter types instead).
    recording::Recording foreign = recording;
    foreign.answers = Rewritten(recording.answers, [](recording::Answer& a) {
        if (a.kind == recording::AnswerKind::Event && a.event.type == engine::Event::Type::KeyDown)
            a.event.character = 'A';
        return true;
    });
    EXPECT_NE(Check(recording::EncodeRecording(foreign)).find("a key press 65 that no backend"),
              std::string::npos);
}

// A round played with the player's own keys: the recording holds what the round was answered
// (the control mapping's fire and reload presses), so the replay, which knows nothing of the
// keys, reaches the same frames and score.
TEST(RoundRecording, ARoundPlayedWithRemappedKeysReplaysWithoutThem) {
    engine::Controls controls = engine::DefaultControls();
    ASSERT_TRUE(engine::Bind(controls, engine::Action::Fire, 0, 'F').changed());
    ASSERT_TRUE(engine::Bind(controls, engine::Action::Reload, 0, 'G').changed());
    ASSERT_TRUE(engine::Bind(controls, engine::Action::EndRound, 0, 'E').changed());
    RecordedGame game(8, "Keys", 0, controls);
    const PlayedRound played = game.playRound(
        {.shots = 30, .endWithF12AtFrame = 1800, .fireKey = 'F', .reloadKey = 'G', .endKey = 'E'});
    ASSERT_FALSE(played.recordingPath.empty()) << "E ended the round as F12 did";
    const recording::Recording recording = Load(played.recordingPath);
    const Replayed replayed = Replay(recording, false);
    ASSERT_TRUE(replayed.result.ok()) << replayed.result.error;
    EXPECT_EQ(replayed.frameStates, played.frameStates);
    EXPECT_EQ(replayed.result.score, played.score);
    EXPECT_GT(replayed.result.shots, 8) << "F fired, and G reloaded the emptied magazine";
    EXPECT_GT(played.score, 0);
}

// The wheel chooses options between rounds; while a round is recorded it is passed over, so a
// round never sees it and its recording holds no answer a backend could not give.
TEST(RoundRecording, TheWheelIsNoPartOfARound) {
    engine::HeadlessBackend machine;
    recording::RecordingBackend recorder(machine);
    engine::Event event;
    machine.wheel(2);
    ASSERT_TRUE(recorder.pollEvent(event));
    EXPECT_EQ(event.type, engine::Event::Type::Wheel);
    EXPECT_EQ(event.wheelSteps, 2);

    recorder.startRound();
    machine.wheel(-1);
    machine.type('x');
    ASSERT_TRUE(recorder.pollEvent(event));
    EXPECT_EQ(event.type, engine::Event::Type::Character);
    EXPECT_FALSE(recorder.pollEvent(event));
    const recording::RoundAnswers answers = recorder.finishRound();
    recording::AnswerReader reader(answers);
    std::vector<recording::AnswerKind> kinds;
    for (recording::Answer answer; !reader.atEnd() && reader.next(answer);)
        kinds.push_back(answer.kind);
    EXPECT_EQ(kinds, (std::vector{recording::AnswerKind::Event, recording::AnswerKind::NoEvent}));
}

TEST(RoundRecording, TamperedFilesAreRefusedEachWithItsOwnReason) {
    RecordedGame game(9, "Cy");
    const PlayedRound played = game.playRound({.shots = 20, .endWithF12AtFrame = 1500});
    const std::vector<uint8_t> original = Bytes(played.recordingPath);
    const recording::Recording recording = Load(played.recordingPath);
    const auto encoded = [&](const std::function<void(recording::Recording&)>& change) {
        recording::Recording changed = recording;
        change(changed);
        return recording::EncodeRecording(changed);
    };
    int clocks = 0, pointers = 0;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string reason; // "" where the file verifies
    };
    std::vector<uint8_t> flipped = original, shortened = original, foreign = original;
    flipped[original.size() / 2] ^= 0x20;
    shortened.resize(original.size() - 9);
    foreign[0] = 'P';
    const Case cases[] = {
        {"as kept", original, ""},
        {"a byte flipped", flipped, "its checksum does not match"},
        {"cut short", shortened, "truncated"},
        {"not a recording", foreign, "not a recording"},
        {"empty", {}, "not a recording"},
        {"a newer game", encoded([](auto& r) { r.gameVersion = "9.0.0"; }),
         "newer version of the game (9.0.0"},
        {"an older game", encoded([](auto& r) { r.gameVersion = "0.9.0"; }),
         "another version of the game (0.9.0"},
        {"a clock at half speed", encoded([&](auto& r) {
             r.answers = Rewritten(r.answers, [&](recording::Answer& a) {
                 if (a.kind == recording::AnswerKind::Clock) a.clockMs /= 2, ++clocks;
                 if (a.kind == recording::AnswerKind::Tick) a.tick /= 2;
                 return true;
             });
         }),
         "the clock runs slower than the frames it shows"},
        {"a clock read late once, as on a busy machine", encoded([](auto& r) {
             int ticks = 0;
             r.answers = Rewritten(r.answers, [&](recording::Answer& a) {
                 if (a.kind == recording::AnswerKind::Tick && ++ticks == 700) a.tick -= 40;
                 return true;
             });
         }),
         ""},
        {"the figures slowed 3% against the clock", encoded([](auto& r) {
             std::optional<uint32_t> firstTick;
             r.answers = Rewritten(r.answers, [&](recording::Answer& a) {
                 if (a.kind != recording::AnswerKind::Tick) return true;
                 if (!firstTick) firstTick = a.tick;
                 a.tick = *firstTick + (a.tick - *firstTick) * 97 / 100;
                 return true;
             });
         }),
         "the tick and the clock part by"},
        {"the pointer off the screen", encoded([&](auto& r) {
             r.answers = Rewritten(r.answers, [&](recording::Answer& a) {
                 if (a.kind == recording::AnswerKind::Pointer && ++pointers == 500) a.point.X = 700;
                 return true;
             });
         }),
         "the pointer leaves the screen (700, "},
        {"frames taken out", encoded([](auto& r) {
             int frames = 0;
             r.answers = Rewritten(r.answers, [&](recording::Answer& a) {
                 return a.kind != recording::AnswerKind::Frame || ++frames % 100 != 0;
             });
         }),
         "the replay parts from the recording"},
        {"the round cut at its end",
         encoded([](auto& r) { r.answers.kinds.resize(r.answers.kinds.size() - 40); }),
         "the recording holds values that no answer uses"},
        {"a boasting summary", encoded([](auto& r) { r.score = 99999, r.hits = 500; }), ""},
    };
    for (const Case& c : cases) {
        const std::string error = Check(c.bytes);
        if (c.reason.empty())
            EXPECT_EQ(error, "") << c.what;
        else
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    EXPECT_GT(clocks, 1000);

    // An input changed in the file is a round that was not played: it replays, but not to the
    // round that was (the replay cannot tell a hand from a program).
    int noEvents = 0;
    recording::Recording clicked = recording;
    clicked.answers = {};
    recording::AnswerWriter writer(clicked.answers);
    recording::AnswerReader reader(recording.answers);
    for (recording::Answer a; !reader.atEnd() && reader.next(a);) {
        if (a.kind == recording::AnswerKind::NoEvent && ++noEvents == 700) {
            recording::Answer click = a;
            click.kind = recording::AnswerKind::Event;
            click.event.type = engine::Event::Type::MouseDown;
            click.event.button = engine::MouseButtonCode::Left;
            writer.add(click); // and the game asks again, to hear that nothing more waits
        }
        writer.add(a);
    }
    const Replayed asKept = Replay(recording, false), withClick = Replay(clicked, false);
    ASSERT_TRUE(withClick.result.ok()) << withClick.result.error;
    EXPECT_NE(withClick.result.digest, asKept.result.digest);

    // What verifies is what the replay reaches, never the summary.
    const recording::Recording boasting = [&] {
        recording::Recording r = recording;
        r.score = 99999;
        return r;
    }();
    EXPECT_EQ(Replay(boasting, false).result.score, played.score);
}

TEST(RoundRecording, ARoundSentToTheTableMayHoldHalfAnHourOfPausesAndItsWorkIsWatchedThroughout) {
    // An honest round paused for 29 minutes, nearly the most a sent round may hold.
    RecordedGame game(11, "Pat");
    const PlayedRound played =
        game.playRound({.shots = 20, .pauseAtFrame = 300, .pauseMs = 29 * 60 * 1000});
    const std::vector<uint8_t> bytes = Bytes(played.recordingPath);
    const recording::Verdict sent = recording::CheckRecording(bytes, recording::kSentRoundLimits);
    ASSERT_TRUE(sent.ok()) << sent.error;
    EXPECT_EQ(sent.result.score, played.score);

    // Held to a shorter pause, it is refused for its pause, before it is replayed.
    recording::CheckLimits shorter = recording::kSentRoundLimits;
    shorter.longestPause = std::chrono::minutes(20);
    const recording::Verdict refused = recording::CheckRecording(bytes, shorter);
    EXPECT_NE(refused.error.find("the round was paused for 29 min"), std::string::npos)
        << refused.error;
    EXPECT_NE(refused.error.find(", longer than the 20 min taken here"), std::string::npos)
        << refused.error;
    EXPECT_EQ(refused.result.frames, 0u);

    // While the round is paused no frame is shown, but the replay's work is still looked at
    // every thousand answers or so, where a CPU limit stops it.
    const recording::Recording round = Load(played.recordingPath);
    engine::NullBackend nowhere;
    recording::ReplaySetup setup;
    setup.output = &nowhere;
    setup.draw = false;
    uint32_t frames = 0, looksWithoutAFrame = 0, mostLooksWithoutAFrame = 0;
    setup.onFrame = [&](recording::PlaybackBackend&, const TAAForm&) {
        ++frames;
        looksWithoutAFrame = 0;
    };
    setup.onAnswers = [&](recording::PlaybackBackend&) {
        mostLooksWithoutAFrame = std::max(mostLooksWithoutAFrame, ++looksWithoutAFrame);
    };
    ASSERT_TRUE(recording::ReplayRound(round, setup).ok());
    // 29 minutes at about 200 answers a second, looked at every 1,024 answers.
    EXPECT_GT(mostLooksWithoutAFrame, 300u);
    EXPECT_GT(frames, 5000u);

    // Its length, which the table holds against the time since its ticket, is its clock from
    // its first frame to its last, the pause in it.
    const std::optional<uint64_t> length = recording::RoundLengthMs(round.answers);
    ASSERT_TRUE(length);
    EXPECT_GT(*length, uint64_t{(29 * 60 + 90) * 1000});
    EXPECT_LT(*length, uint64_t{(29 * 60 + 90 + 30) * 1000});
}

// The game writes every answer in its shortest spelling, and any other spelling of the same
// answers is written so again; answers that do not read are not.
TEST(RoundRecording, AnswersSpelledLongAreWrittenAgainAsTheGameWritesThem) {
    std::string error;
    const recording::Recording round =
        recording::DecodeRecording(KeptRoundBytes(), kZandrelVersion, error).value();
    ASSERT_EQ(recording::CanonicalAnswers(round.answers), round.answers);
    recording::RoundAnswers spelledLong = round.answers;
    // The first clock step (two bytes) in three.
    ASSERT_GE(spelledLong.clock[0], 0x80);
    ASSERT_LT(spelledLong.clock[1], 0x80);
    spelledLong.clock[1] |= 0x80;
    spelledLong.clock.insert(spelledLong.clock.begin() + 2, 0x00);
    EXPECT_EQ(recording::CanonicalAnswers(spelledLong), round.answers);
    EXPECT_EQ(recording::RoundLengthMs(spelledLong), recording::RoundLengthMs(round.answers));

    recording::RoundAnswers leftOver = round.answers;
    leftOver.keys.push_back(vk::Space);
    EXPECT_FALSE(recording::CanonicalAnswers(leftOver));
    recording::RoundAnswers unknownKind = round.answers;
    unknownKind.kinds.push_back(9);
    EXPECT_FALSE(recording::CanonicalAnswers(unknownKind));
    EXPECT_FALSE(recording::RoundLengthMs(unknownKind));
}

TEST(RoundRecording, AnswersThatUnpackToMoreThanTheCheckerTakesAreRefusedBeforeTheyAreUnpacked) {
    // The kept round with 8 MiB more "no event" answers, in a file of about 16 KiB: the way a
    // flood of 60 MiB fits into a 60 KiB body.
    std::string error;
    recording::Recording flooded =
        recording::DecodeRecording(KeptRoundBytes(), kZandrelVersion, error).value();
    flooded.answers.kinds.resize(flooded.answers.kinds.size() + (8u << 20), 0);
    const std::vector<uint8_t> bytes = recording::EncodeRecording(flooded);
    ASSERT_LT(bytes.size(), 20u * 1024);

    testing_support::AllocationProbe probe;
    const recording::Verdict verdict =
        recording::CheckRecording(bytes, recording::kSentRoundLimits);
    EXPECT_EQ(verdict.error,
              "the recording's answers unpack to 8.1 MiB, more than the 2.0 MiB taken here");
    EXPECT_LT(probe.largest(), size_t{1} << 20);
}

TEST(RoundRecording, TheFolderKeepsTheTablesRoundsAndTheLastOnes) {
    // Oldest first by name; each with its name and score.
    std::vector<recording::RecordingListing> listing;
    for (int i = 0; i < 26; ++i)
        listing.push_back(
            {"2026-12-" + std::to_string(10 + i) + ".zrec", i == 1 ? "Ada" : "Bo", i});
    listing.push_back({"2026-11-30.zrec", "Ada", 1}); // the same name and score, older
    const std::vector<THighScoreEntry> table = {
        {"Ada", 1}, {"Bo", 3}, {"Bo", 3}, {"Cy", 2}, {"Bo", 30}};
    const std::vector<std::string> deleted = recording::RecordingsToDelete(listing, table, 20);
    // Kept: the 20 newest (days 16 ... 35), Ada's 1 (day 11, the newer of two) and Bo's 3 (day 13).
    std::vector<std::string> expected = {"2026-12-15.zrec", "2026-12-14.zrec", "2026-12-12.zrec",
                                         "2026-12-10.zrec", "2026-11-30.zrec"};
    EXPECT_EQ(deleted, expected);
}

TEST(RoundRecording, RoundsAbandonedWithEscapeAreNotKept) {
    RecordedGame game(3, "Di");
    game.headless.typeAt(game.headless.virtualMs() + 30000, 27);
    const PlayedRound abandoned = game.playRound({.shots = 5});
    EXPECT_TRUE(abandoned.recordingPath.empty());
    const fs::path folder = game.folder.path() / recording::kRecordingsFolderName;
    EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder));
}

TEST(RoundRecording, ARecordingThatCannotBeWrittenIsReportedAndTheGameGoesOn) {
    RecordedGame game(4, "Ed");
    // A file where the folder would go.
    WriteText(game.folder.path() / recording::kRecordingsFolderName, "in the way");
    testing::internal::CaptureStderr();
    const PlayedRound played = game.playRound({.shots = 3, .endWithF12AtFrame = 300});
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(played.recordingPath.empty());
    EXPECT_NE(messages.find("Zandrel: Could not write"), std::string::npos) << messages;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    EXPECT_EQ(game.form->FPhase, phTitle) << "back at the title after the table";
    EXPECT_EQ(fs::file_size(game.folder.path() / kHighScoreFileName), 188u);
}

// A typical round: the pointer moving most of the time, 40 shots, a clock read on a busy machine.
TEST(RoundRecording, ATypicalRoundTakesAtMostTwelveKibibytes) {
    RecordedGame game(11, "Flo", 99);
    const PlayedRound played = game.playRound({});
    ASSERT_FALSE(played.recordingPath.empty());
    const uintmax_t size = fs::file_size(engine::FilePath(played.recordingPath));
    EXPECT_LE(size, 12u * 1024) << size;
    RecordProperty("RecordingBytes", static_cast<int>(size));
    const Replayed replayed = Replay(Load(played.recordingPath), false);
    ASSERT_TRUE(replayed.result.ok()) << replayed.result.error;
    EXPECT_EQ(replayed.frameStates, played.frameStates);
}

// The round kept in the test data replays to the result kept beside it, on every target.
TEST(RoundRecording, TheKeptRoundReplaysToItsKeptResult) {
    std::string error;
    const auto recording = recording::DecodeRecording(KeptRoundBytes(), kZandrelVersion, error);
    ASSERT_TRUE(recording) << error;
    const Replayed replayed = Replay(*recording, false);
    ASSERT_TRUE(replayed.result.ok()) << replayed.result.error;
    std::string kept = ReadText(std::string(ZANDREL_TEST_DATA_DIR) + "/round.json");
    while (!kept.empty() && (kept.back() == '\n' || kept.back() == '\r')) kept.pop_back();
    EXPECT_EQ(recording::ResultJson(replayed.result, kZandrelVersion), kept);
}
