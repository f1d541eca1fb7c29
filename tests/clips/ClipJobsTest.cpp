// The game's "Save clip" itself: the round's recording made into a WebM clip in the clips
// folder on a thread of its own, named as the recording is.
#include "clips/ClipJobs.h"
#include "ClipReader.h"
#include "engine/AtomicFile.h"
#include "recording/RecordingFile.h"
#include "support/RecordedGame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

using Stage = TClipState::Stage;

// A round of the game ended with F12 after two seconds of play, recorded as the game records
// its rounds.
std::string ShortRound(testing_support::RecordedGame& game) {
    testing_support::RoundPlan plan;
    plan.shots = 2;
    plan.endWithF12AtFrame = 120;
    return game.playRound(plan).recordingPath;
}

} // namespace

TEST(ClipJobs, TheRoundsClipGoesIntoTheClipsFolderNamedAsItsRecording) {
    testing_support::RecordedGame game(7, "Ada");
    const std::string recording = ShortRound(game);
    ASSERT_FALSE(recording.empty());
    const std::string folder = (game.folder.path() / "clips").string() + "/";
    std::string offered;
    clips::ClipJobs jobs([&offered] { return offered; }, folder, {});
    EXPECT_FALSE(jobs.Available()) << "no round ended yet";
    EXPECT_EQ(jobs.State().stage, Stage::Offered);

    offered = recording;
    ASSERT_TRUE(jobs.Available());
    jobs.Start();
    jobs.Start(); // asked again while it is made: the same clip
    EXPECT_NE(jobs.State().stage, Stage::Offered);
    jobs.WaitForAll();
    const TClipState made = jobs.State();
    ASSERT_EQ(made.stage, Stage::Saved);
    const std::filesystem::path clip =
        std::filesystem::path(recording).filename().replace_extension(".webm");
    EXPECT_EQ(made.path, folder + clip.string());
    ASSERT_TRUE(std::filesystem::exists(made.path));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    if (testing_support::ClipReaderAvailable()) {
        auto streams = testing_support::ProbeClip(made.path);
        EXPECT_EQ(streams[0]["codec_name"], "vp9");
        EXPECT_EQ(streams[1]["codec_name"], "opus");
        // Every frame of the round, from its opening fade to F12.
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(engine::ReadWholeFile(recording, bytes));
        std::string error;
        const uint32_t frames = recording::DecodeRecordingSummary(bytes, error).value().frames;
        EXPECT_GT(frames, 120u);
        EXPECT_EQ(streams[0]["nb_read_frames"], std::to_string(frames));
    }

    // The next round's screen offers the next round's clip, not the one made.
    offered = folder + "../recordings/another.zrec";
    EXPECT_EQ(jobs.State().stage, Stage::Offered);
    jobs.Start();
    jobs.WaitForAll();
    EXPECT_EQ(jobs.State().stage, Stage::Failed) << "no such recording";
}

// A clip still being made when the game ends is stopped there, and leaves no file.
TEST(ClipJobs, AClipBeingMadeWhenTheGameEndsIsStoppedAndLeavesNothing) {
    testing_support::RecordedGame game(7, "Ada");
    testing_support::RoundPlan plan;
    plan.shots = 5;
    const std::string recording = game.playRound(plan).recordingPath; // a whole round
    const std::filesystem::path folder = game.folder.path() / "clips";
    {
        clips::ClipJobs jobs([&recording] { return recording; }, folder.string() + "/", {});
        jobs.Start();
        // Until it is well under way: a whole round takes seconds.
        while (jobs.State().percent < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(std::filesystem::exists(folder) && !std::filesystem::is_empty(folder));
}
