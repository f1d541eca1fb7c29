// The main window's own events and its settings file.
#include "engine/FilePath.h"
#include "shell/Tools.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testing_support;
namespace fs = std::filesystem;

// These tests check the path helper, the player name kept in the settings file, and how the form
// handles typed characters and a quit request. The settings cases share one pattern: prepare a
// temporary folder, build a GameWorld on it, change the form, let the world go out of scope, then
// look at the disk. The name is read while the world is constructed and written while it is
// destroyed, so the inner braces are part of each such test. Checking the file before the closing
// brace would show the state before the write.
TEST(AddTrailingPathDelimiter, AppendsOneDelimiterOnlyWhereMissing) {
    struct Case {
        std::string path, expected;
    };
    // The delimiter appended is the system's own: a backslash on Windows, a slash elsewhere.
    const std::string delimiter(1, engine::kPathDelimiter);
    // Both kinds of slash count as an existing delimiter on every system, so a path ending in
    // either comes back unchanged. An empty path stays empty, since a lone delimiter would turn
    // "no folder" into the root.
    const Case cases[] = {
        {"", ""},
        {"C:\\Games\\Zandrel", "C:\\Games\\Zandrel" + delimiter},
        {"C:\\Games\\Zandrel\\", "C:\\Games\\Zandrel\\"},
        {"/opt/zandrel", "/opt/zandrel" + delimiter},
        {"/opt/zandrel/", "/opt/zandrel/"},
        {"\\", "\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(AddTrailingPathDelimiter(c.path), c.expected) << c.path;
}

TEST(Settings, FirstRunStartsWithoutNameAndWritesTheFileAtTheEnd) {
    TempDir folder;
    const fs::path ini = folder.path() / "Zandrel.ini";
    {
        GameWorld world(folder.programDir(), false, 1);
        EXPECT_EQ(world.form->FPlayerName, "");
        // Reading a missing file must not create it; it first appears when the world ends.
        EXPECT_FALSE(fs::exists(ini));
        world.form->FPlayerName = "Ada";
    }
    const std::string text = ReadText(ini);
    EXPECT_NE(text.find("[Zandrel]"), std::string::npos) << text;
    EXPECT_NE(text.find("Name"), std::string::npos) << text;
    // A second world on the same folder shows that the written form is also one the reader
    // accepts.
    GameWorld again(folder.programDir(), false, 1);
    EXPECT_EQ(again.form->FPlayerName, "Ada");
}

TEST(Settings, OtherSectionsKeysAndCommentsSurviveTheWrite) {
    TempDir folder;
    const fs::path ini = folder.path() / "Zandrel.ini";
    // Level shares the section with Name, so the write has to replace a single key and not the
    // section as a whole.
    WriteText(ini, "; kept comment\n[Video]\nGamma=1.2\n\n[Zandrel]\nName=Bob\nLevel=3\n");
    {
        GameWorld world(folder.programDir(), false, 1);
        EXPECT_EQ(world.form->FPlayerName, "Bob");
        world.form->FPlayerName = "Eve";
    }
    const std::string text = ReadText(ini);
    // These are substring checks, so spacing and the order of lines are left open here.
    for (const char* kept : {"; kept comment", "[Video]", "Gamma", "1.2", "Level", "Eve"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " missing in:\n" << text;
    EXPECT_EQ(text.find("Bob"), std::string::npos);
}

TEST(Settings, ReadsAtMost2047Characters) {
    TempDir folder;
    // The value is longer than the limit: of 3000 characters the first 2047 are kept and the other
    // 953 are dropped without an error.
    WriteText(folder.path() / "Zandrel.ini", "[Zandrel]\nName=" + std::string(3000, 'x') + "\n");
    GameWorld world(folder.programDir(), false, 1);
    EXPECT_EQ(world.form->FPlayerName, std::string(2047, 'x'));
}

TEST(Settings, UnreadableFileGivesAnEmptyName) {
    TempDir folder;
    fs::create_directory(folder.path() / "Zandrel.ini"); // a folder where the file should be
    GameWorld world(folder.programDir(), false, 1);
    EXPECT_EQ(world.form->FPlayerName, "");
}

TEST(Settings, UnwritableFolderLosesOnlyThisRunsName) {
    TempDir folder;
    const fs::path missing = folder.path() / "gone";
    fs::create_directory(missing);
    {
        // Joining with "" adds the trailing separator to the program folder's path.
        GameWorld world((missing / "").string(), false, 1);
        world.form->FPlayerName = "Ada";
        // fs::remove deletes a directory only when it is empty and throws otherwise, so this also
        // needs the world to have written nothing so far.
        fs::remove(missing); // the folder vanishes before the program ends
    }
    EXPECT_FALSE(fs::exists(missing / "Zandrel.ini"));
}

TEST(Settings, AFailedWriteKeepsTheOldFile) {
    TempDir folder;
    const fs::path ini = folder.path() / "Zandrel.ini";
    WriteText(ini, "[Zandrel]\nName=Old\n[Keep]\nA=1\n");
    // The temporary file's place is taken by a folder, so the new content cannot be written.
    fs::create_directory(folder.path() / "Zandrel.ini.tmp");
    {
        GameWorld world(folder.programDir(), false, 1);
        world.form->FPlayerName = "New";
    }
    // The whole text is compared, so neither a truncated file nor a partly updated one would pass.
    EXPECT_EQ(ReadText(ini), "[Zandrel]\nName=Old\n[Keep]\nA=1\n");
}

TEST(Settings, AndHighScoresLiveInAProgramFolderNamedBeyondAscii) {
    // The platform names folders in UTF-8; on Windows they must still reach the right file.
    TempDir folder;
    // A u8 literal makes the path from UTF-8 whatever the system's code page is.
    const fs::path program = folder.path() / fs::path(u8"Spiele Zo\u00eb \u9be8");
    fs::create_directory(program);
    const std::u8string programDir = program.u8string() + u8"/";
    {
        // std::u8string does not convert to std::string, so the bytes are copied one by one and
        // stay UTF-8.
        GameWorld world(std::string(programDir.begin(), programDir.end()), true, 1);
        world.backend.setKey(32, true); // Space leaves the table at once
        world.form->FPlayerName = "Ada";
        world.form->FScore = 15;
        world.form->RunHighScores();
    }
    EXPECT_EQ(fs::file_size(program / "Highscore.dat"), 188u);
    EXPECT_NE(ReadText(program / "Zandrel.ini").find("[Zandrel]\nName=Ada\n"), std::string::npos);
}

TEST(FormKeyPress, EscapeAbortsAndOtherCharactersWaitInOrder) {
    GameWorld world(true, 1);
    TAAForm& form = *world.form;
    form.FPhase = phPlaying;
    world.backend.type('a');
    world.backend.type('b');
    world.application.ProcessMessages();
    EXPECT_EQ(form.FTypedKeys, "ab"); // for name entry, which takes them all
    EXPECT_EQ(form.FPhase, phPlaying);
    // 27 is the Escape character; it changes the phase and is not added to the waiting keys.
    world.backend.type(27);
    world.application.ProcessMessages();
    EXPECT_EQ(form.FPhase, phAborted);
    EXPECT_EQ(form.FTypedKeys, "ab");
    // Two characters already wait, so 62 of these 100 fit before the limit of 64 is reached.
    world.backend.typeTextAt(0, std::string(100, 'c'));
    world.application.ProcessMessages();
    EXPECT_EQ(form.FTypedKeys.size(), 64u) << "a bounded wait";
}

TEST(Window, ClosingTheWindowEndsTheLoopAndSavesTheName) {
    TempDir folder;
    {
        GameWorld world(folder.programDir(), false, 1);
        world.form->FPlayerName = "Quit";
        world.form->FPhase = static_cast<TGamePhase>(200); // no frames: only messages matter
        // The quit request has to be queued before Run, which does not return until the loop ends.
        world.backend.quitAt(0);
        world.form->Run();
        EXPECT_TRUE(world.application.Terminated());
    }
    EXPECT_NE(ReadText(folder.path() / "Zandrel.ini").find("Quit"), std::string::npos);
}
