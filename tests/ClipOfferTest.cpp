// "Save clip" on the high score screen after a round and on a replay's last card: offered where
// the entry point gives a clip saver, started by C, a controller's X or a click on it, and the
// screen redrawn as the clip comes along. Without a saver the screens are as they were.
#include "engine/VirtualKeys.h"
#include "recording/RecordingCommands.h"
#include "screens/ClipTexts.h"
#include "shell/ClipSaver.h"
#include "support/GameFixture.h"
#include "support/KeptRound.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using testing_support::GameWorld;

// A clip that is made the moment it is asked for, to the stage the test sets.
class ScriptedClip : public TClipSaver {
  public:
    bool Available() const override { return available; }
    void Start() override {
        ++starts;
        state = afterStart;
    }
    TClipState State() const override { return state; }

    bool available = true;
    int starts = 0;
    TClipState state;
    TClipState afterStart{TClipState::Stage::Making, 40, {}};
};

// How many pixels of the screen's top left corner differ from the high score picture's.
int DrawnInTheCorner(GameWorld& world) {
    TBitmap picture;
    picture.LoadFromResourceName("HighScore");
    const auto& shown = world.backend.lastFrame().pixels;
    int drawn = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 300; ++x) drawn += shown[y * 640 + x] != picture.Pixel(x, y);
    return drawn;
}

class HighScoreClip : public ::testing::Test {
  protected:
    void SetUp() override {
        form.FPlayerName = "Tester";
        form.FScore = 40;
        form.ClipSaver = &clip;
    }
    // The high score screen from now until Space, 3 s on.
    void ShowTable() {
        world.backend.keyDownAt(world.backend.virtualMs() + 3000, vk::Space);
        form.RunHighScores();
        world.backend.setKey(vk::Space, false);
    }

    GameWorld world{true, 5};
    TAAForm& form = *world.form;
    ScriptedClip clip;
};

} // namespace

TEST_F(HighScoreClip, CPadXOrAClickOnTheOfferStartsTheClipOnce) {
    struct Press {
        const char* what;
        int key;
        TPoint pointer;
        bool starts;
    };
    const Press presses[] = {
        {"C", vk::C, {320, 240}, true},
        {"a controller's X", vk::PadX, {320, 240}, true},
        {"a click on the offer", vk::LeftButton, {40, 18}, true},
        {"a click elsewhere", vk::LeftButton, {320, 240}, false},
        {"another key", vk::D, {320, 240}, false},
    };
    for (const Press& press : presses) {
        clip = {};
        const double now = world.backend.virtualMs();
        world.backend.movePointerAt(now + 500, press.pointer.X, press.pointer.Y);
        // Held for a while: the screen looks many times, and starts the clip once.
        world.backend.holdKeyAt(now + 1000, press.key, 500);
        ShowTable();
        EXPECT_EQ(clip.starts, press.starts ? 1 : 0) << press.what;
    }
}

// The offer, then how far the clip has come, then where it went: each drawn as it comes, in
// the corner the picture leaves free.
TEST_F(HighScoreClip, TheScreenShowsHowTheClipComesAlong) {
    ShowTable();
    const int offered = DrawnInTheCorner(world);
    EXPECT_GT(offered, 100) << "the offer is drawn";

    const uint64_t presentsBefore = world.backend.presentCount();
    world.backend.keyDownAt(world.backend.virtualMs() + 1000, vk::C);
    world.backend.keyUpAt(world.backend.virtualMs() + 1100, vk::C);
    ShowTable();
    EXPECT_EQ(clip.starts, 1);
    const int making = DrawnInTheCorner(world);
    EXPECT_NE(making, offered) << "the percentage replaces the offer";
    EXPECT_GT(world.backend.presentCount(), presentsBefore);

    clip.state = {TClipState::Stage::Saved, 0, "/home/ann/.local/share/zandrel/clips/r.webm"};
    ShowTable();
    EXPECT_GT(DrawnInTheCorner(world), making) << "two lines: saved, and where";
}

TEST_F(HighScoreClip, NothingIsOfferedWithoutASaverOrWithoutARound) {
    for (const bool saver : {false, true}) {
        form.ClipSaver = saver ? &clip : nullptr;
        clip.available = false;
        world.backend.keyDownAt(world.backend.virtualMs() + 1000, vk::C);
        ShowTable();
        world.backend.setKey(vk::C, false);
        EXPECT_EQ(DrawnInTheCorner(world), 0) << (saver ? "no round" : "no saver");
        EXPECT_EQ(clip.starts, 0);
    }
}

// Where the clip went, in the footer's letters (Windows-1252) and on one line of the screen:
// a path too long loses its start.
TEST_F(HighScoreClip, TheClipsPathIsShownWholeOrWithoutItsStart) {
    const std::string name = "2026-12-15_19-30-05.webm";
    for (const TLanguage language : {TLanguage::German, TLanguage::English}) {
        form.FLanguage = language;
        clip.state = {TClipState::Stage::Saved, 0, "/home/J\xC3\xBCrgen/clips/" + name};
        std::vector<std::string> lines = form.ClipOfferLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], ClipTexts(language).Saved);
        EXPECT_EQ(lines[1], "/home/J\xFCrgen/clips/" + name);

        clip.state.path = "/" + std::string(200, 'x') + "/clips/" + name;
        lines = form.ClipOfferLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1].front(), '\x85');
        EXPECT_TRUE(lines[1].ends_with("/clips/" + name)) << lines[1];
        EXPECT_LE(form.MeasureFooterText(lines[1]).X, 616);
    }
}

// The kept round watched to its end: its last card offers the clip, and C starts it.
TEST(ReplayEndClip, TheLastCardOffersTheWatchedRoundsClip) {
    testing_support::TempDir folder;
    const std::vector<uint8_t> bytes = testing_support::KeptRoundBytes();
    const std::filesystem::path round = folder.path() / "round.zrec";
    std::ofstream(round, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    engine::HeadlessBackend window;
    window.keepsPixels = false;
    // The round takes its 91 seconds on the window's clock; the card follows.
    window.keyDownAt(100000, vk::C);
    window.keyUpAt(100100, vk::C);
    window.keyDownAt(102000, vk::Space);
    ScriptedClip clip;
    recording::WatchSetup watch;
    watch.clipSaver = &clip;
    EXPECT_EQ(recording::WatchRecordingFile(round.string(), window, watch), 0);
    EXPECT_EQ(clip.starts, 1);
}
