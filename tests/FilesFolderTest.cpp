// Where the settings and high score files live, and what a failing save tells the player.
#include "platform/FilesFolder.h"
#include "highscore/HighScore.h"
#include "platform/ProgramFolder.h"
#include "shell/SettingsFile.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

using namespace testing_support;
namespace fs = std::filesystem;

TEST(FilesFolder, HostFolderFirstThenTheProgramFolderWhenWritableOrHoldingTheFilesThenTheUsers) {
    struct Case {
        std::string hostFolder;
        bool writable, present;
        std::string userFolder; // what the platform answers; "" = no home folder
        std::string expected;
        std::string asked; // the questions asked, in order: w(ritable), p(resent), u(ser folder)
    };
    const std::string user = "/home/ada/.local/share/zandrel/";
    const Case cases[] = {
        {"/zandrel/", true, true, user, "/zandrel/", ""}, // a page: nothing else is looked at
        {"", true, false, user, "/opt/zandrel/", "w"},    // portable copy
        {"", true, true, user, "/opt/zandrel/", "w"},
        {"", false, true, user, "/opt/zandrel/", "wp"}, // files from before
        {"", false, false, user, user, "wpu"},
        {"", false, false, "", "/opt/zandrel/", "wpu"}, // nowhere better: a failing save says so
    };
    for (const Case& c : cases) {
        std::string asked;
        const std::string chosen = platform::ChooseFilesFolder({
            c.hostFolder,
            "/opt/zandrel/",
            [&] { return asked += 'w', c.writable; },
            [&] { return asked += 'p', c.present; },
            [&] { return asked += 'u', c.userFolder; },
        });
        EXPECT_EQ(chosen, c.expected) << "host '" << c.hostFolder << "', writable " << c.writable
                                      << ", present " << c.present;
        EXPECT_EQ(asked, c.asked) << "host '" << c.hostFolder << "', writable " << c.writable
                                  << ", present " << c.present;
    }
}

TEST(FilesFolder, TheWriteProbeLeavesNothingBehindAndFailsWhereNoFileCanBeMade) {
    TempDir folder;
    EXPECT_TRUE(platform::CanCreateFilesIn(folder.programDir()));
    EXPECT_TRUE(fs::is_empty(folder.path()));
    WriteText(folder.path() / "file", "x");
    EXPECT_FALSE(platform::CanCreateFilesIn((folder.path() / "file").string() + "/"));
    EXPECT_FALSE(platform::CanCreateFilesIn((folder.path() / "missing").string() + "/"));
    EXPECT_FALSE(platform::CanCreateFilesIn(""));
}

TEST(FilesFolder, BothFilesGoToTheChosenFolderAndNothingBesideTheProgram) {
    TempDir program, files;
    {
        GameWorld world(program.programDir(), true, 1, files.programDir());
        world.form->FPlayerName = "Ada";
        world.form->FScore = 40;
        world.backend.setKey(32, true); // leaves the table at once
        world.form->RunHighScores();
    }
    EXPECT_TRUE(fs::is_empty(program.path()));
    EXPECT_EQ(fs::file_size(files.path() / kHighScoreFileName), 188u);
    EXPECT_NE(ReadText(files.path() / kHighScoreFileName).find("Ada"), std::string::npos);
    EXPECT_NE(ReadText(files.path() / kSettingsFileName).find("Name=Ada"), std::string::npos);

    // The next start reads the name from there.
    GameWorld again(program.programDir(), false, 1, files.programDir());
    EXPECT_EQ(again.form->FPlayerName, "Ada");
}

// A save fails when its temporary file cannot be made: a folder stands where it would go. (Not
// permission bits, which do not stop root.)
TEST(FilesFolder, AFailingSaveSaysWhichFileAndWhyKeepsTheOldFileAndTheGameGoesOn) {
    for (const std::string name : {kSettingsFileName, kHighScoreFileName}) {
        GameWorld world(true, 3);
        const fs::path file = world.folder.path() / name;
        WriteText(file,
                  name == kSettingsFileName ? "[Zandrel]\nName=Old\n" : std::string(188, 'o'));
        const std::string before = ReadText(file);
        fs::create_directory(file.string() + ".tmp");
        // The system's own reason for a folder opened as a file: "Is a directory" on Linux,
        // "Permission denied" on Windows.
        errno = 0;
        if (FILE* folder = std::fopen((file.string() + ".tmp").c_str(), "wb")) std::fclose(folder);
        const std::string reason = std::generic_category().message(errno);
        world.form->FPlayerName = "New";
        world.form->FScore = 40;
        world.backend.setKey(32, true);

        testing::internal::CaptureStderr();
        world.form->FPhase = phHighScore; // the flow saves the table; destroying the form, the name
        world.step();
        const TGamePhase after = world.form->FPhase;
        world.form.reset();
        const std::string said = testing::internal::GetCapturedStderr();

        EXPECT_EQ(after, phTitle) << name;
        EXPECT_EQ(ReadText(file), before) << name;
        const std::string expected =
            "Zandrel: Could not write " + file.string() + ": " + reason + "\n";
        EXPECT_EQ(said, expected) << name;
    }
}
