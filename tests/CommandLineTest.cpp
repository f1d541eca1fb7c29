// The command line: options, their combinations, and what is refused.
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>

namespace {

using Action = CommandLine::Action;

// One row holds the arguments, without the program's own name, and what the parser must make of
// them. Which columns count depends on the action: refused is compared when the line is refused,
// display when it is not, and recording in both cases.
struct Case {
    std::vector<std::string> arguments;
    Action action;
    DisplayChoice display;
    std::string refused;
    // Rows without a recording leave this column out. It is compared in every row, so such a row
    // also demands that no recording was picked up.
    std::string recording = {};
};

} // namespace

TEST(CommandLine, OptionsAndTheirCombinations) {
    const Case cases[] = {
        {{}, Action::Play, DisplayChoice::Remembered, ""},
        {{"--window"}, Action::Play, DisplayChoice::Window, ""},
        {{"--fullscreen"}, Action::Play, DisplayChoice::Fullscreen, ""},
        {{"--window", "--fullscreen"},
         Action::Play,
         DisplayChoice::Fullscreen,
         ""}, // the last wins
        {{"--fullscreen", "--window"}, Action::Play, DisplayChoice::Window, ""},
        {{"--help"}, Action::ShowHelp, DisplayChoice::Remembered, ""},
        {{"--version"}, Action::ShowVersion, DisplayChoice::Remembered, ""},
        {{"--window", "--version"}, Action::ShowVersion, DisplayChoice::Window, ""},
        {{"--version", "--help"}, Action::ShowHelp, DisplayChoice::Remembered, ""},
        // Anything else refuses the whole line, also next to a good option.
        {{"--bogus"}, Action::Refuse, DisplayChoice::Remembered, "--bogus"},
        {{"--help", "-x"}, Action::Refuse, DisplayChoice::Remembered, "-x"},
        {{"-h"}, Action::Refuse, DisplayChoice::Remembered, "-h"},
        {{"--Window"}, Action::Refuse, DisplayChoice::Remembered, "--Window"},
        {{"--window=yes"}, Action::Refuse, DisplayChoice::Remembered, "--window=yes"},
        {{"Highscore.dat"}, Action::Refuse, DisplayChoice::Remembered, "Highscore.dat"},
        {{""}, Action::Refuse, DisplayChoice::Remembered, ""},
        // A recorded round to watch (in the remembered or the chosen mode) or to check.
        {{"--play", "a.zrec"}, Action::WatchRecording, DisplayChoice::Remembered, "", "a.zrec"},
        {{"--window", "--play", "--x"}, Action::WatchRecording, DisplayChoice::Window, "", "--x"},
        {{"--verify", "b.zrec"}, Action::VerifyRecording, DisplayChoice::Remembered, "", "b.zrec"},
        {{"--play", "a", "--verify", "b"},
         Action::VerifyRecording,
         DisplayChoice::Remembered,
         "",
         "b"},
        {{"--verify", "b", "--help"}, Action::ShowHelp, DisplayChoice::Remembered, "", "b"},
        {{"--play"}, Action::Refuse, DisplayChoice::Remembered, "--play"},
        {{"--window", "--verify"}, Action::Refuse, DisplayChoice::Remembered, "--verify"},
    };
    for (const Case& c : cases) {
        std::string line;
        // The quotes keep an empty argument visible in a failure message, and show where one
        // argument ends and the next begins.
        for (const std::string& argument : c.arguments) line += "'" + argument + "' ";
        const CommandLine parsed = ParseCommandLine(c.arguments);
        EXPECT_EQ(parsed.action, c.action) << line;
        // A refused line promises nothing about the display mode, so that column is mere filler in
        // such rows: "--window" followed by a bare "--verify" lists Remembered, and nothing
        // compares it.
        if (c.action == Action::Refuse)
            EXPECT_EQ(parsed.refused, c.refused) << line;
        else
            EXPECT_EQ(parsed.display, c.display) << line;
        // Checked whatever the action is: "--verify b --help" asks for the help and still keeps
        // "b", while "--play" without a file is refused and leaves no recording.
        EXPECT_EQ(parsed.recording, c.recording) << line;
    }
}

// --language takes the next argument, or the text after "=", as it is: the game checks it.
TEST(CommandLine, LanguageOption) {
    struct LanguageCase {
        std::vector<std::string> arguments;
        Action action;
        // Optional, because an option that was not given differs from one given with no text:
        // "--language=" must yield a value that is empty, not nullopt.
        std::optional<std::string> language;
        DisplayChoice display = DisplayChoice::Remembered;
    };
    const LanguageCase cases[] = {
        {{"--language", "en"}, Action::Play, "en"},
        {{"--language=de"}, Action::Play, "de"},
        {{"--language", "fr"}, Action::Play, "fr"},
        {{"--language="}, Action::Play, ""},
        {{"--language", "de", "--language", "en"}, Action::Play, "en"}, // the last wins
        {{"--window", "--language", "de"}, Action::Play, "de", DisplayChoice::Window},
        {{"--language", "en", "--fullscreen"}, Action::Play, "en", DisplayChoice::Fullscreen},
        {{"--language", "--window"}, Action::Play, "--window"},
        {{"--help", "--language", "en"}, Action::ShowHelp, "en"},
        {{"--language"}, Action::Refuse, std::nullopt},
        {{"--window", "--language"}, Action::Refuse, std::nullopt},
        {{"--Language", "en"}, Action::Refuse, std::nullopt},
        {{"--language", "en", "extra"}, Action::Refuse, "en"},
    };
    for (const LanguageCase& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) line += "'" + argument + "' ";
        const CommandLine parsed = ParseCommandLine(c.arguments);
        EXPECT_EQ(parsed.action, c.action) << line;
        // For a refused line only the action is tested, so the language column of those rows has
        // no effect, not even the "en" in the last one.
        if (c.action == Action::Refuse) continue;
        EXPECT_EQ(parsed.language, c.language) << line;
        EXPECT_EQ(parsed.display, c.display) << line;
    }
    // When the value is missing, the option itself is the argument reported as refused.
    EXPECT_EQ(ParseCommandLine({"--language"}).refused, "--language");
}

// --server takes the next argument, or the text after "=": the online table's address.
TEST(CommandLine, ServerOption) {
    EXPECT_EQ(ParseCommandLine({"--server", "http://127.0.0.1:8080/"}).server,
              "http://127.0.0.1:8080/");
    // The "=" form ends with its own argument, so the "--window" after it is read as a separate
    // option and not as the address.
    EXPECT_EQ(ParseCommandLine({"--server=https://a.example/", "--window"}).server,
              "https://a.example/");
    EXPECT_EQ(ParseCommandLine({"--window"}).server, std::nullopt);
    EXPECT_EQ(ParseCommandLine({"--server"}).action, Action::Refuse);
}

TEST(CommandLine, VersionAndUsageTexts) {
    // regex_match has to cover the whole text, so a trailing newline or an extra word fails. Minor
    // and patch may be any digits, but the major version is fixed: 1.12.3 passes and 2.0.0 does
    // not.
    EXPECT_TRUE(std::regex_match(VersionText(), std::regex(R"(zandrel 1\.\d+\.\d+)")))
        << VersionText();
    const std::string usage = UsageText();
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(usage.rfind("Usage: zandrel", 0), 0u) << usage;
    for (const char* option : {"--window", "--fullscreen", "--language CODE", "--play FILE",
                               "--verify FILE", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_EQ(usage.back(), '\n');
}
