// The settings file's text: values found as Windows' profile functions find them, and written
// back with every other byte of the file kept.
#include "shell/SettingsFile.h"
#include "shell/IniText.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace testing_support;
namespace fs = std::filesystem;

TEST(IniText, FindsTheFirstKeyOfTheFirstSectionOfThatName) {
    struct Case {
        const char* text;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"[Zandrel]\nName=Ada\n", "Ada"},
        {"[zandrel]\r\nNAME = Ada Lovelace \r\n", "Ada Lovelace"},
        {"  [ Zandrel ]  \nName=Ada", "Ada"},
        {"[Zandrel]\nName=\n", ""},
        {"[Zandrel]\nName=a=b\n", "a=b"},
        {"[Zandrel]\nName=Ada\nName=Bob\n", "Ada"},
        {"[Zandrel]\nLevel=3\n[Zandrel]\nName=Bob\n", std::nullopt}, // only the first section
        {"[Other]\nName=Bob\n[Zandrel]\n; Name=Old\nName=Ada\n", "Ada"},
        // A lone carriage return ends a line too.
        {"[Other]\rName=Bob\r[Zandrel]\rLevel=3\rName=Ada\r", "Ada"},
        {"[Zandrel]\nName=Ada\rLevel=3\n", "Ada"},
        {"Name=Ada\n[Zandrel]\n", std::nullopt},
        {"[Zandrel\nName=Ada\n", std::nullopt}, // no section header without its bracket
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniText(c.text).value("Zandrel", "Name"), c.name) << c.text;
}

TEST(IniText, WritingChangesOnlyTheKeysLineAndKeepsEveryOtherByte) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        // The key's line changes; comments, blank lines, repeats, odd lines and spacing stay.
        {"; head\n[Other]\nA=1\nA=2\nno equals sign\n  B = spaced \n\n[Zandrel]\nName=Bob\n; "
         "tail\n",
         "; head\n[Other]\nA=1\nA=2\nno equals sign\n  B = spaced \n\n[Zandrel]\nName=Ada\n; "
         "tail\n"},
        {"[ZANDREL]\r\n  name = Bob  \r\nLevel=3\r\n", "[ZANDREL]\r\n  name =Ada\r\nLevel=3\r\n"},
        // A missing key goes after the section's last line, before the blank lines that part it
        // from the next section.
        {"[Zandrel]\nLevel=3\n\n[Other]\nA=1\n", "[Zandrel]\nLevel=3\nName=Ada\n\n[Other]\nA=1\n"},
        {"[Zandrel]", "[Zandrel]\nName=Ada\n"},
        {"[Zandrel]\r\nLevel=3", "[Zandrel]\r\nLevel=3\r\nName=Ada\r\n"},
        // A lone carriage return after the last line becomes a "\r\n" in a file of "\n" or "\r\n"
        // lines, so that no reader sees it in the value; where every line ends in one, it is
        // the file's own line break.
        {"[Zandrel]\nLevel=3\r", "[Zandrel]\nLevel=3\r\nName=Ada\n"},
        {"[Zandrel]\r\nLevel=3\r", "[Zandrel]\r\nLevel=3\r\nName=Ada\r\n"},
        {"[Zandrel]\rLevel=3\r", "[Zandrel]\rLevel=3\rName=Ada\r"},
        {"[Zandrel]\rLevel=3", "[Zandrel]\rLevel=3\rName=Ada\r"},
        {"[Zandrel]\r", "[Zandrel]\rName=Ada\r"},
        {"[Other]\nLevel=3\r", "[Other]\nLevel=3\r\n\n[Zandrel]\nName=Ada\n"},
        {"[Other]\r\nLevel=3\r", "[Other]\r\nLevel=3\r\n\r\n[Zandrel]\r\nName=Ada\r\n"},
        {"[Other]\rLevel=3\r", "[Other]\rLevel=3\r\r[Zandrel]\rName=Ada\r"},
        // A missing section goes at the end, after a blank line.
        {"", "[Zandrel]\nName=Ada\n"},
        {"[Other]\nA=1", "[Other]\nA=1\n\n[Zandrel]\nName=Ada\n"},
        {"[Other]\r\nA=1\r\n\r\n", "[Other]\r\nA=1\r\n\r\n[Zandrel]\r\nName=Ada\r\n"},
    };
    for (const Case& c : cases) {
        IniText ini(c.before);
        ini.setValue("Zandrel", "Name", "Ada");
        EXPECT_EQ(ini.text(), c.after) << c.before;
    }
    // A line break in a value would make a line of its own: the value ends before it.
    IniText ini("[Zandrel]\nName=Bob\n");
    ini.setValue("Zandrel", "Name", "Eve\n[Other]\r\nInjected=1");
    EXPECT_EQ(ini.text(), "[Zandrel]\nName=Eve\n");
}

TEST(IniText, KeepsBytesPastEveryNulAndLineEnding) {
    using namespace std::string_literals;
    IniText ini("[Other]\nA=\0\xff\n[Zandrel]\nName=Bob\nB=\0\n"s);
    EXPECT_EQ(ini.value("Zandrel", "Name"), "Bob");
    ini.setValue("Zandrel", "Name", "Ada");
    EXPECT_EQ(ini.text(), "[Other]\nA=\0\xff\n[Zandrel]\nName=Ada\nB=\0\n"s);
}

TEST(SettingsFile, TheWindowSectionHoldsTheDisplayModeWhenItIsUsable) {
    struct Case {
        const char* section;
        std::optional<engine::DisplayMode> mode;
    };
    const Case cases[] = {
        {"[Window]\nFullscreen=0\nWidth=1024\nHeight=768\n", engine::DisplayMode{false, 1024, 768}},
        {"[Window]\nFullscreen=1\nWidth=1024\nHeight=768\n", engine::DisplayMode{true, 1024, 768}},
        {"[Window]\nFullscreen=0\n", engine::DisplayMode{false, 0, 0}},
        {"[Window]\nFullscreen=0\nWidth=wide\nHeight=768\n", engine::DisplayMode{false, 0, 0}},
        {"[Window]\nFullscreen=0\nWidth=-5\nHeight=768\n", engine::DisplayMode{false, 0, 0}},
        {"[Window]\nFullscreen=0\nWidth=99999999999\nHeight=7\n", engine::DisplayMode{false, 0, 0}},
        {"[Window]\nFullscreen=yes\nWidth=1024\nHeight=768\n", std::nullopt},
        {"[Window]\nWidth=1024\nHeight=768\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const GameSettings settings =
            ParseSettings(std::string("[Zandrel]\nName=Ada\n") + c.section, "");
        EXPECT_EQ(settings.playerName, "Ada") << c.section;
        EXPECT_EQ(settings.display, c.mode) << c.section;
    }
}

TEST(SettingsFile, WritesBothSectionsAndReadsThemBack) {
    TempDir folder;
    const std::string path = (folder.path() / "Zandrel.ini").string();
    WriteText(path, "[Window]\r\nFullscreen=1\r\nColour=blue\r\n");
    const GameSettings written{"Ada", engine::DisplayMode{false, 800, 600}};
    ASSERT_TRUE(WriteSettings(path, written));
    EXPECT_EQ(ReadText(path),
              "[Window]\r\nFullscreen=0\r\nColour=blue\r\nWidth=800\r\nHeight=600\r\n"
              "\r\n[Zandrel]\r\nName=Ada\r\n");
    const GameSettings read = ReadSettings(path, "");
    EXPECT_EQ(read.playerName, "Ada");
    EXPECT_EQ(read.display, written.display);
    // Without a display mode only the name is written.
    const std::string nameOnly = (folder.path() / "NameOnly.ini").string();
    ASSERT_TRUE(WriteSettings(nameOnly, {"Bob", std::nullopt}));
    EXPECT_EQ(ReadText(nameOnly), "[Zandrel]\nName=Bob\n");
}

// The name is written in UTF-8 (on Windows in its code page, Windows-1252) and read back in
// either, so that a file of an older version still gives the name.
TEST(SettingsFile, TheNameIsWrittenInTheSystemsEncodingAndReadInEither) {
    const std::string name = "J\xFCrgen M\xFC\xDF";
    const std::string inUtf8 = "J\xC3\xBCrgen M\xC3\xBC\xC3\x9F";
    TempDir folder;
    const std::string path = (folder.path() / "Zandrel.ini").string();
    for (const bool utf8 : {true, false}) {
        ASSERT_TRUE(WriteSettings(path, {name, std::nullopt}, utf8));
        EXPECT_EQ(ReadText(path), "[Zandrel]\nName=" + (utf8 ? inUtf8 : name) + "\n") << utf8;
        EXPECT_EQ(ReadSettings(path, "").playerName, name) << utf8;
    }
    // As the system's own editors read it: UTF-8 but on Windows.
    ASSERT_TRUE(WriteSettings(path, {name, std::nullopt}));
    EXPECT_EQ(ReadText(path).find(inUtf8) != std::string::npos, engine::kTextFilesInUtf8);
}

TEST(SettingsFile, ALastLineEndingInACarriageReturnKeepsItsValueWhenTheGameWrites) {
    struct Case {
        const char* text;
        const char* section; // of the last line, "Level=3\r"
    };
    const Case cases[] = {
        {"[Zandrel]\nLevel=3\r", "Zandrel"},
        {"[Zandrel]\r\nLevel=3\r", "Zandrel"},
        {"[Zandrel]\rLevel=3\r", "Zandrel"},
        {"[Window]\r\nLevel=3\r", "Window"},
        {"[Zandrel]\r\nName=Bob\r\n\r\n[Other]\r\nLevel=3\r", "Other"},
        {"[Other]\nLevel=3\r", "Other"},
        {"[Other]\r\nLevel=3\r", "Other"},
        {"[Other]\rLevel=3\r", "Other"},
    };
    TempDir folder;
    const std::string path = (folder.path() / "Zandrel.ini").string();
    const GameSettings written{"Ada", engine::DisplayMode{false, 800, 600}};
    for (const Case& c : cases) {
        WriteText(path, c.text);
        ASSERT_EQ(IniText(c.text).value(c.section, "Level"), "3") << c.text;
        ASSERT_TRUE(WriteSettings(path, written)) << c.text;
        const std::string after = ReadText(path);
        EXPECT_EQ(IniText(after).value(c.section, "Level"), "3") << c.text << " became " << after;
        const GameSettings read = ReadSettings(path, "");
        EXPECT_EQ(read.playerName, "Ada") << after;
        EXPECT_EQ(read.display, written.display) << after;
    }
}

// The player may choose the language in the file; the game reads it, and writing the name and
// the display mode leaves it alone (the options screen writes it, tests/OptionsTest.cpp).
TEST(SettingsFile, LanguageIsReadFromTheGamesSectionAndLeftAsItIs) {
    struct Case {
        const char* text;
        std::optional<std::string> language;
    };
    const Case cases[] = {
        {"[Zandrel]\nName=Ada\nLanguage=en\n", "en"},
        {"[Zandrel]\r\nLanguage = de \r\nName=Ada\r\n", "de"},
        {"[zandrel]\nLANGUAGE=fr\n", "fr"}, // checked by the game, not here
        {"[Zandrel]\nLanguage=\n", std::nullopt},
        {"[Zandrel]\nName=Ada\n", std::nullopt},
        {"[Window]\nLanguage=en\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseSettings(c.text, "").language, c.language) << c.text;

    TempDir folder;
    const std::string path = (folder.path() / "Zandrel.ini").string();
    WriteText(path, "[Zandrel]\r\nLanguage=en\r\nName=Bob\r\n");
    GameSettings settings = ReadSettings(path, "");
    settings.playerName = "Ada";
    settings.language = "de";
    ASSERT_TRUE(WriteSettings(path, settings));
    EXPECT_EQ(ReadText(path), "[Zandrel]\r\nLanguage=en\r\nName=Ada\r\n");
}

// The online table's address, read from its own section and never written.
TEST(SettingsFile, ServerIsReadFromTheOnlineSection) {
    EXPECT_EQ(ParseSettings("[Online]\nServer=http://127.0.0.1:8080/\n", "").scoreService,
              "http://127.0.0.1:8080/");
    EXPECT_EQ(ParseSettings("[Online]\r\nServer=\r\n", "").scoreService, std::nullopt);
    EXPECT_EQ(ParseSettings("[Zandrel]\nServer=http://a/\n", "").scoreService, std::nullopt);
}

TEST(SettingsFile, ALargeFileIsReadAndWrittenWhole) {
    TempDir folder;
    const std::string path = (folder.path() / "Zandrel.ini").string();
    // Other programs' sections, several megabytes of them, and the game's section at the end.
    std::string other = "[Other]\n";
    for (int i = 0; other.size() < (3u << 20); ++i) other += "Key" + std::to_string(i) + "=value\n";
    WriteText(path, other + "[Zandrel]\nName=Bob\n[Tail]\nLast=1\n");
    EXPECT_EQ(ReadSettings(path, "").playerName, "Bob");
    ASSERT_TRUE(WriteSettings(path, {"Ada", std::nullopt}));
    EXPECT_EQ(ReadText(path), other + "[Zandrel]\nName=Ada\n[Tail]\nLast=1\n");
}

TEST(SettingsFile, AFilePastTheLimitIsNeitherReadNorWrittenAndSaysSo) {
    TempDir folder;
    const fs::path path = folder.path() / "Zandrel.ini";
    const std::string huge = "[Zandrel]\nName=Bob\n" + std::string(kMaxSettingsFileBytes, ';');
    WriteText(path, huge);
    testing::internal::CaptureStderr();
    const GameSettings read = ReadSettings(path.string(), "fallback");
    const bool written = WriteSettings(path.string(), {"Ada", std::nullopt});
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(read.playerName, "fallback");
    EXPECT_FALSE(written);
    EXPECT_EQ(fs::file_size(path), huge.size());
    EXPECT_EQ(ReadText(path).compare(0, 20, "[Zandrel]\nName=Bob\n;"), 0);
    EXPECT_NE(messages.find("is not read"), std::string::npos) << messages;
    EXPECT_NE(messages.find("not saved"), std::string::npos) << messages;
    EXPECT_NE(messages.find(path.string()), std::string::npos) << messages;
}
