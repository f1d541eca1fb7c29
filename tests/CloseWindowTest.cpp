// Closing the window (window button, Alt+F4, a termination signal) ends the program from any
// screen through the normal path, so the player's name is saved.
#include "support/GameFixture.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

struct Moment {
    const char* name;
    TGamePhase phase;
    double quitAtMs; // virtual time of the close request, from the start of that phase
    const char* savedName;
};

class CloseWindow : public ::testing::TestWithParam<Moment> {};

} // namespace

TEST_P(CloseWindow, EndsTheProgramAndKeepsTheName) {
    const Moment& moment = GetParam();
    TempDir folder;
    WriteText(folder.path() / "Zandrel.ini", "[Zandrel]\nName=Kim\n[Other]\nKeep=1\n");
    {
        GameWorld world(folder.programDir(), false, 5);
        TAAForm& form = *world.form;
        // In name entry a typed letter proves that the close came in there.
        StartAtScreen(world, moment.phase);
        world.backend.quitAt(world.backend.virtualMs() + moment.quitAtMs);
        form.Run();
        EXPECT_TRUE(world.application.Terminated());
        EXPECT_LT(world.backend.virtualMs(), moment.quitAtMs + 5000)
            << "the close was noticed late";
    }
    const std::string ini = ReadText(folder.path() / "Zandrel.ini");
    EXPECT_NE(ini.find(std::string("Name=") + moment.savedName + "\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Keep=1"), std::string::npos) << ini;
}

INSTANTIATE_TEST_SUITE_P(AtEveryScreen, CloseWindow,
                         ::testing::Values(Moment{"FirstTitlePicture", phTitle, 2000, "Kim"},
                                           Moment{"SecondTitlePicture", phTitle, 8000, "Kim"},
                                           Moment{"NameEntry", phTitle, 12000, "Kimx"},
                                           Moment{"Round", phPlaying, 3000, "Kim"},
                                           Moment{"HighScoreTable", phHighScore, 3000, "Kim"}),
                         [](const auto& info) { return std::string(info.param.name); });
