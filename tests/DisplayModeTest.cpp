// Full screen or window: Alt+Enter switches on every screen, also where the screen only polls
// keys and the Alt press itself waits in the queue before it; the choice and the window's size
// are remembered in the settings file, and the entry point's explicit choice wins over them.
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace testing_support;

namespace {

constexpr int kAlt = 18;

// Alt goes down first and stays; Enter goes down with it held.
void PressAltEnterAt(engine::HeadlessBackend& backend, double timeMs) {
    backend.keyDownAt(timeMs, kAlt);
    backend.keyDownAt(timeMs + 80, vk::Return);
    backend.keyUpAt(timeMs + 250, vk::Return);
    backend.keyUpAt(timeMs + 300, kAlt);
}

struct Screen {
    const char* name;
    TGamePhase phase;
    double altEnterAtMs; // from the start of the phase
    const char* savedName;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

class AltEnter : public ::testing::TestWithParam<Screen> {};

} // namespace

TEST_P(AltEnter, SwitchesTheDisplayModeAndTheScreenGoesOn) {
    const Screen& screen = GetParam();
    TempDir folder;
    WriteText(folder.path() / "Zandrel.ini", "[Zandrel]\nName=Kim\n");
    {
        GameWorld world(folder.programDir(), false, 5);
        TAAForm& form = *world.form;
        // In name entry, typed letters show that it is still the screen in front.
        StartAtScreen(world, screen.phase);
        const double start = world.backend.virtualMs();
        PressAltEnterAt(world.backend, start + screen.altEnterAtMs);
        world.backend.typeAt(start + screen.altEnterAtMs + 600, 'y');
        world.backend.quitAt(start + screen.altEnterAtMs + 1200);
        form.Run();
        EXPECT_EQ(world.backend.displayModeToggles(), 1);
        EXPECT_FALSE(world.backend.displayMode().fullscreen);
        EXPECT_EQ(form.FPhase, screen.phase) << "the screen was left";
    }
    const std::string ini = ReadText(folder.path() / "Zandrel.ini");
    EXPECT_NE(ini.find(std::string("Name=") + screen.savedName + "\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[Window]\nFullscreen=0\n"), std::string::npos) << ini;
}

INSTANTIATE_TEST_SUITE_P(OnEveryScreen, AltEnter,
                         ::testing::Values(Screen{"FirstTitlePicture", phTitle, 2000, "Kim"},
                                           Screen{"SecondTitlePicture", phTitle, 7800, "Kim"},
                                           // Enter with Alt held does not end name entry.
                                           Screen{"NameEntry", phTitle, 12000, "Kimxy"},
                                           Screen{"Round", phPlaying, 1000, "Kim"},
                                           Screen{"HighScoreTable", phHighScore, 1500, "Kim"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DisplaySettings, TheRememberedModeIsTakenWhenTheWindowShowsAndAnExplicitChoiceWins) {
    const std::string file =
        "[Zandrel]\nName=Ada\n\n[Window]\nFullscreen=0\nWidth=800\nHeight=600\n";
    struct Case {
        std::optional<bool> choice;
        engine::DisplayMode shown;
    };
    const Case cases[] = {
        {std::nullopt, {false, 800, 600}},
        {true, {true, 800, 600}},
        {false, {false, 800, 600}},
    };
    for (const Case& c : cases) {
        TempDir folder;
        WriteText(folder.path() / "Zandrel.ini", file);
        GameWorld world(folder.programDir(), false, 1);
        world.application.FullscreenChoice = c.choice;
        world.form->FormShow();
        EXPECT_EQ(world.backend.displayMode(), c.shown) << c.choice.value_or(-1);
    }
    // Nothing remembered and no choice: the backend's own mode stays.
    GameWorld fresh(false);
    fresh.form->FormShow();
    EXPECT_EQ(fresh.backend.displayMode(), engine::DisplayMode{});
}

TEST(DisplaySettings, TheModeAtTheEndIsWrittenInItsOwnSectionAndEveryOtherLineStays) {
    TempDir folder;
    WriteText(folder.path() / "Zandrel.ini",
              "; settings\n[Zandrel]\nName=Ada\nLevel=3\n\n[Other]\nKeep = this, as it is\n");
    {
        GameWorld world(folder.programDir(), true, 1);
        world.backend.setDisplayMode({true, 1024, 768});
        world.backend.setKey(kAlt, true);
        world.backend.setKey(vk::Return, true);
        world.backend.pumpEvents(); // the housekeeping of any screen switches to the window
        EXPECT_FALSE(world.backend.isKeyDown(vk::Return)) << "that Enter is the window's";
    }
    EXPECT_EQ(ReadText(folder.path() / "Zandrel.ini"),
              "; settings\n[Zandrel]\nName=Ada\nLevel=3\n\n[Other]\nKeep = this, as it is\n"
              "\n[Window]\nFullscreen=0\nWidth=1024\nHeight=768\n");
}
