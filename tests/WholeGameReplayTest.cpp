// The whole game replayed on the headless backend with a seeded generator, from a first start
// without any files to the program's end: title pictures, name entry, a round played by
// aiming at what is on screen, F12, the high score table, the title again and Escape. It must
// come out the same on every CPU and every target, frame for frame.
#include "support/WholeGameReplay.h"
#include "support/WholeGameDigest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>

using namespace testing_support;

namespace {

using Stage = WholeGameRecord::Stage;

// Every opaque pixel of the image shows, at (x, y) on the frame, the image's own index.
bool ShowsImage(const ShownFrame& frame, const TGKSurface& image, int x, int y) {
    for (int row = 0; row < image.Height(); ++row)
        for (int column = 0; column < image.Width(); ++column) {
            const uint8_t index = image.Row(row)[column];
            if (index != 0 &&
                frame.pixels[static_cast<size_t>(y + row) * 640 + x + column] != index)
                return false;
        }
    return true;
}

bool RowHasColour(const ShownFrame& frame, int top, TPaletteEntry colour) {
    for (int y = top; y < top + 28; ++y)
        for (int x = 40; x < 600; ++x) {
            const TPaletteEntry shown = frame.at(x, y);
            if (shown.peRed == colour.peRed && shown.peGreen == colour.peGreen &&
                shown.peBlue == colour.peBlue)
                return true;
        }
    return false;
}

} // namespace

TEST(WholeGame, FromFirstStartThroughARoundAndTheHighScoresToTheEnd) {
    GameWorld world(/*activate=*/false, kWholeGameSeed);
    TAAForm& form = *world.form;
    auto& backend = world.backend;
    const WholeGameRecord record = PlayWholeGame(world);

    EXPECT_EQ(record.reached, Stage::TitleAgain);
    EXPECT_TRUE(world.application.Terminated());
    EXPECT_EQ(world.application.DroppedExceptions(), 0);
    EXPECT_EQ(form.FPlayerName, "Ada");

    // The round: hits scored, the magazine emptied and reloaded.
    EXPECT_GE(record.zandrelHits, 4);
    EXPECT_GE(record.reloads, 1);
    EXPECT_GT(record.roundScore, 0);
    int shotSounds = 0, cries = 0, reloadSounds = 0;
    for (const auto& play : backend.soundsPlayed()) {
        shotSounds += play.index == 8;
        cries += play.index >= 1 && play.index <= 5;
        reloadSounds += play.index == 0;
    }
    EXPECT_EQ(shotSounds, record.shots);
    EXPECT_EQ(cries, record.zandrelHits);
    EXPECT_EQ(reloadSounds, record.reloads);

    // The first frame of play: eight cartridges from X = 544 at Y = 399, and SCORE: 0 at the
    // top right with its "S" at column 534, row 1.
    ASSERT_TRUE(record.firstRoundFrame);
    const TGKSurface& cartridge = form.GKScreen.ImageSurface(281);
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(ShowsImage(*record.firstRoundFrame, cartridge, 640 - i * 12, 399)) << i;
    EXPECT_TRUE(
        ShowsImage(*record.firstRoundFrame, form.GKScreen.ImageSurface(292 + 'S' - 'A'), 534, 1));
    EXPECT_TRUE(ShowsImage(*record.firstRoundFrame, form.GKScreen.ImageSurface(282), 625, 1));

    // The table: the new entry on row 1 in yellow, the rows below in white.
    ASSERT_TRUE(record.tableFrame);
    const TPaletteEntry yellow{255, 255, 0, 0}, white{255, 255, 255, 0};
    EXPECT_TRUE(RowHasColour(*record.tableFrame, 250, yellow));
    for (int row = 1; row < 5; ++row) {
        EXPECT_FALSE(RowHasColour(*record.tableFrame, 250 + 40 * row, yellow)) << row;
        EXPECT_TRUE(RowHasColour(*record.tableFrame, 250 + 40 * row, white)) << row;
    }

    // The files beside the program.
    EXPECT_NE(ReadText(world.folder.path() / "Zandrel.ini").find("Name=Ada"), std::string::npos);
    const std::string table = ReadText(world.folder.path() / "Highscore.dat");
    ASSERT_EQ(table.size(), 188u);
    EXPECT_EQ(table.substr(0, 3), "QHS");
    EXPECT_EQ(table[8], 3); // entry 1: "Ada" with the round's score
    EXPECT_EQ(table.substr(9, 3), "Ada");
    int32_t stored = 0;
    for (int i = 0; i < 4; ++i)
        stored |= static_cast<int32_t>(static_cast<uint8_t>(table[8 + 32 + i])) << (8 * i);
    EXPECT_EQ(stored, record.roundScore);
}

// The same game as the one kept in the repository: every frame, sound and written byte alike.
// On a difference, the first checkpoint that differs says roughly when the games parted.
TEST(WholeGame, ReplaysFrameForFrameAsKept) {
    GameWorld world(/*activate=*/false, kWholeGameSeed);
    const WholeGameRecord record = PlayWholeGame(world);
    namespace kept = kept_replay;
    const size_t keptCheckpoints = std::size(kept::kCheckpoints);
    for (size_t i = 0; i < std::min(keptCheckpoints, record.checkpoints.size()); ++i)
        if (record.checkpoints[i] != kept::kCheckpoints[i]) {
            ADD_FAILURE() << "the frames first differ between frame "
                          << i * WholeGameRecord::kCheckpointFrames + 1 << " and frame "
                          << (i + 1) * WholeGameRecord::kCheckpointFrames;
            break;
        }
    EXPECT_EQ(record.frames, kept::kFrames);
    EXPECT_EQ(record.framesDigest, kept::kFramesDigest);
    EXPECT_EQ(record.soundsDigest, kept::kSoundsDigest);
    EXPECT_EQ(record.filesDigest, kept::kFilesDigest);
    if (HasFailure()) std::printf("This build's record:\n%s", DigestHeader(record).c_str());
}
