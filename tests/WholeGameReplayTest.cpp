// The whole game replayed on the headless backend with a seeded generator, from a first start
// without any files to the program's end: title pictures, name entry, a round played by
// aiming at what is on screen, F12, the high score table, the title again and Escape.
#include "support/GameFixture.h"
#include "support/Targets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using namespace testing_support;
using platform::MouseButtonCode;
namespace fs = std::filesystem;

namespace {

constexpr int kF12 = 123;

struct ShownFrame {
    std::vector<uint8_t> pixels;
    TPalette palette{};
    TPaletteEntry at(int x, int y) const { return palette[pixels[static_cast<size_t>(y) * 640 + x]]; }
};

ShownFrame Copy(const platform::HeadlessBackend::PresentedFrame& frame) {
    return {frame.pixels, frame.palette};
}

// Every opaque pixel of the image shows, at (x, y) on the frame, the image's own index.
bool ShowsImage(const ShownFrame& frame, const TGKSurface& image, int x, int y) {
    for (int row = 0; row < image.Height(); ++row)
        for (int column = 0; column < image.Width(); ++column) {
            const uint8_t index = image.Row(row)[column];
            if (index != 0 && frame.pixels[static_cast<size_t>(y + row) * 640 + x + column] != index) return false;
        }
    return true;
}

bool RowHasColour(const ShownFrame& frame, int top, TPaletteEntry colour) {
    for (int y = top; y < top + 28; ++y)
        for (int x = 40; x < 600; ++x) {
            const TPaletteEntry shown = frame.at(x, y);
            if (shown.peRed == colour.peRed && shown.peGreen == colour.peGreen && shown.peBlue == colour.peBlue)
                return true;
        }
    return false;
}

} // namespace

TEST(WholeGame, FromFirstStartThroughARoundAndTheHighScoresToTheEnd) {
    GameWorld world(/*activate=*/false, /*seed=*/2026);
    TAAForm& form = *world.form;
    auto& backend = world.backend;

    // What the player does, decided frame by frame from what is shown.
    enum class Stage { FirstTitle, SecondTitle, Round, HighScores, TitleAgain } stage = Stage::FirstTitle;
    std::optional<ShownFrame> firstRoundFrame, tableFrame;
    std::optional<Target> aimed;
    int roundFrames = 0, shots = 0, zandrelHits = 0, submarineHits = 0, reloads = 0;
    int32_t roundScore = 0;

    backend.onPresent = [&](const platform::HeadlessBackend::PresentedFrame& frame) {
        const double now = backend.virtualMs();
        switch (stage) {
        case Stage::FirstTitle:
            // No key: the first picture leaves after 5000 ms of sleeping.
            if (backend.totalSleptMs() >= 5000) {
                stage = Stage::SecondTitle;
                backend.holdKeyAt(now + 3000, vk::Space, 300);
                backend.typeAt(now + 5000, 'A');
                backend.typeAt(now + 5100, 'd');
                backend.typeAt(now + 5200, 'a');
                backend.holdKeyAt(now + 6000, vk::Return, 300);
            }
            break;
        case Stage::SecondTitle:
            if (form.FPhase == phPlaying) stage = Stage::Round;
            break;
        case Stage::Round: {
            if (form.FPhase != phPlaying) {
                stage = Stage::HighScores;
                roundScore = form.FScore;
                backend.setKey(kF12, false);
                backend.holdKeyAt(now + 4000, vk::Space, 300);
                break;
            }
            if (++roundFrames == 1) firstRoundFrame = Copy(frame);
            if (aimed) { // the shot aimed last frame has been fired in this one
                ++shots;
                if (aimed->kind == fkUBoot) ++submarineHits;
                else ++zandrelHits;
                aimed.reset();
            }
            if (shots >= 12 && reloads >= 1 && zandrelHits >= 4) backend.setKey(kF12, true);
            if (form.FShotsLeft == 0) {
                if (roundFrames % 10 == 0) {
                    backend.click(MouseButtonCode::Right);
                    ++reloads;
                }
            } else if (roundFrames % 12 == 0) {
                aimed = FindTarget(form, {fkUBoot});
                if (!aimed) aimed = FindSwimmer(form);
                if (aimed) {
                    backend.movePointer(aimed->at.X, aimed->at.Y);
                    backend.click(MouseButtonCode::Left);
                } else {
                    backend.movePointer((roundFrames / 240) % 2 ? 5 : 635, 240); // look around
                }
            } else if (roundFrames % 12 == 1) {
                backend.movePointer(320, 240);
            }
            break;
        }
        case Stage::HighScores:
            if (form.FPhase == phHighScore) tableFrame = Copy(frame);
            if (form.FPhase == phTitle && tableFrame) {
                stage = Stage::TitleAgain;
                // Escape held at the second picture (after 5 s on the first) ends the program.
                backend.holdKeyAt(now + 12000, vk::Escape, 2000);
            }
            break;
        case Stage::TitleAgain: break;
        }
    };
    form.Run();

    EXPECT_EQ(stage, Stage::TitleAgain);
    EXPECT_TRUE(world.application.Terminated());
    EXPECT_EQ(world.application.DroppedExceptions(), 0);
    EXPECT_EQ(form.FPlayerName, "Ada");

    // The round: hits scored, the magazine emptied and reloaded.
    EXPECT_GE(zandrelHits, 4);
    EXPECT_GE(reloads, 1);
    EXPECT_GT(roundScore, 0);
    int shotSounds = 0, cries = 0, reloadSounds = 0;
    for (const auto& play : backend.soundsPlayed()) {
        shotSounds += play.index == 8;
        cries += play.index >= 1 && play.index <= 5;
        reloadSounds += play.index == 0;
    }
    EXPECT_EQ(shotSounds, shots);
    EXPECT_EQ(cries, zandrelHits);
    EXPECT_EQ(reloadSounds, reloads);

    // The first frame of play: eight cartridges from X = 544 at Y = 399, and SCORE: 0 at the
    // top right with its "S" at column 534, row 1.
    ASSERT_TRUE(firstRoundFrame);
    const TGKSurface& cartridge = form.GKScreen.ImageSurface(281);
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(ShowsImage(*firstRoundFrame, cartridge, 640 - i * 12, 399)) << i;
    EXPECT_TRUE(ShowsImage(*firstRoundFrame, form.GKScreen.ImageSurface(292 + 'S' - 'A'), 534, 1));
    EXPECT_TRUE(ShowsImage(*firstRoundFrame, form.GKScreen.ImageSurface(282), 625, 1));

    // The table: the new entry on row 1 in yellow, the rows below in white.
    ASSERT_TRUE(tableFrame);
    const TPaletteEntry yellow{255, 255, 0, 0}, white{255, 255, 255, 0};
    EXPECT_TRUE(RowHasColour(*tableFrame, 250, yellow));
    for (int row = 1; row < 5; ++row) {
        EXPECT_FALSE(RowHasColour(*tableFrame, 250 + 40 * row, yellow)) << row;
        EXPECT_TRUE(RowHasColour(*tableFrame, 250 + 40 * row, white)) << row;
    }

    // The files beside the program.
    EXPECT_NE(ReadText(world.folder.path() / "Zandrel.ini").find("Name=Ada"), std::string::npos);
    const std::string table = ReadText(world.folder.path() / "Highscore.dat");
    ASSERT_EQ(table.size(), 188u);
    EXPECT_EQ(table.substr(0, 3), "QHS");
    EXPECT_EQ(table[8], 3); // entry 1: "Ada" with the round's score
    EXPECT_EQ(table.substr(9, 3), "Ada");
    int32_t stored = 0;
    for (int i = 0; i < 4; ++i) stored |= static_cast<int32_t>(static_cast<uint8_t>(table[8 + 32 + i])) << (8 * i);
    EXPECT_EQ(stored, roundScore);
}
