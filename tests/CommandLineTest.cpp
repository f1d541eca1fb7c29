// The command line: options, their combinations, and what is refused.
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>

namespace {

using Action = CommandLine::Action;

// One command line and what ParseCommandLine must make of it. Which fields count depends on the
// action: refused is compared only for Action::Refuse, display only for the other actions, and
// recording in every row.
struct Case {
    std::vector<std::string> arguments;
    Action action;
    DisplayChoice display;
    // The argument that caused the refusal, exactly as it was typed. It is also empty for the row
    // whose single argument is the empty string, so the action is what tells a refusal apart here.
    std::string refused;
    // Has a default so that rows without a file can stop at refused.
    std::string recording = {};
};

} // namespace

TEST(CommandLine, OptionsAndTheirCombinations) {
    // Rows pin precedence as well as single options. Of --play and --verify the later one decides
    // both action and file, so "--play a --verify b" verifies b. The argument after --play is
    // taken even if it looks like an option: "--window --play --x" watches a file called --x. With
    // nothing after it, --play is itself the refused argument.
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
        // The quotes make an empty argument visible as '' in a failure message.
        for (const std::string& argument : c.arguments) line += "'" + argument + "' ";
        const CommandLine parsed = ParseCommandLine(c.arguments);
        EXPECT_EQ(parsed.action, c.action) << line;
        // A refused row still has to name a display, because refused comes after it in the struct,
        // but that value is not compared: "--window --verify" lists Remembered although --window
        // came first.
        if (c.action == Action::Refuse)
            EXPECT_EQ(parsed.refused, c.refused) << line;
        else
            EXPECT_EQ(parsed.display, c.display) << line;
        // Checked for refusals too: a --play or --verify without its file must leave the recording
        // empty. With --help the file read earlier stays, so "--verify b --help" still yields b.
        EXPECT_EQ(parsed.recording, c.recording) << line;
    }
}

// --language takes the next argument, or the text after "=", as it is: the game checks it.
TEST(CommandLine, LanguageOption) {
    struct LanguageCase {
        std::vector<std::string> arguments;
        Action action;
        // Optional, so that an empty language given with "--language=" differs from no language at
        // all.
        std::optional<std::string> language;
        DisplayChoice display = DisplayChoice::Remembered;
    };
    // The value is taken unseen: "--language --window" makes "--window" the language and leaves
    // the display Remembered. An argument left over after the value, like "extra", refuses the
    // line.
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
        // What was read before the refusal is not compared, so the language in a refused row has
        // no effect.
        if (c.action == Action::Refuse) continue;
        EXPECT_EQ(parsed.language, c.language) << line;
        EXPECT_EQ(parsed.display, c.display) << line;
    }
    // LanguageCase has no field for the refused argument, so the missing value is checked here:
    // the option is reported by its own name.
    EXPECT_EQ(ParseCommandLine({"--language"}).refused, "--language");
}

// --server takes the next argument, or the text after "=": the online table's address.
TEST(CommandLine, ServerOption) {
    EXPECT_EQ(ParseCommandLine({"--server", "http://127.0.0.1:8080/"}).server,
              "http://127.0.0.1:8080/");
    EXPECT_EQ(ParseCommandLine({"--server=https://a.example/", "--window"}).server,
              "https://a.example/");
    // Without the option the server is unset, not an empty string.
    EXPECT_EQ(ParseCommandLine({"--window"}).server, std::nullopt);
    EXPECT_EQ(ParseCommandLine({"--server"}).action, Action::Refuse);
}

// --clip FILE and the clip's own options, each value checked; they mean nothing without it.
TEST(CommandLine, ClipOptions) {
    using Format = ClipOptions::Format;
    struct ClipCase {
        std::vector<std::string> arguments;
        // For a refusal this is mostly the option's name, not its bad value: "--format bmp" gives
        // "--format". "--out=" comes back whole.
        std::string refused; // empty: a clip of a.zrec with the choices below
        Format format = Format::WebM;
        // Milliseconds, unset when the option is absent, so a start at 0 stays distinct. "1:05.25"
        // is 60 + 5.25 seconds, hence 65250.
        std::optional<uint32_t> fromMs = std::nullopt;
        std::optional<uint32_t> toMs = std::nullopt;
        std::optional<int> scale = std::nullopt;
        std::string out = {};
        bool label = false;
    };
    // Order does not matter: --format may precede --clip. Seconds after a colon stay below 60, so
    // "1:75" is refused, and --to must lie after --from: equal times are refused under --to.
    const ClipCase cases[] = {
        {{"--clip", "a.zrec"}, ""},
        {{"--clip", "a.zrec", "--format", "gif"}, "", Format::Gif},
        {{"--format=webp", "--clip", "a.zrec"}, "", Format::WebP},
        {{"--clip", "a.zrec", "--from", "0:30", "--to", "1:05.25"}, "", Format::WebM, 30000, 65250},
        {{"--clip", "a.zrec", "--from=12", "--to=12.5"}, "", Format::WebM, 12000, 12500},
        {{"--clip", "a.zrec", "--scale", "1", "--out", "b c.webm", "--label"},
         "",
         Format::WebM,
         std::nullopt,
         std::nullopt,
         1,
         "b c.webm",
         true},
        {{"--clip", "a.zrec", "--format", "bmp"}, "--format"},
        {{"--clip", "a.zrec", "--format"}, "--format"},
        {{"--clip", "a.zrec", "--scale", "3"}, "--scale"},
        {{"--clip", "a.zrec", "--from", "1:75"}, "--from"},
        {{"--clip", "a.zrec", "--from", "-1"}, "--from"},
        {{"--clip", "a.zrec", "--to", "1:2:3"}, "--to"},
        {{"--clip", "a.zrec", "--from", "0:20", "--to", "0:20"}, "--to"},
        {{"--clip", "a.zrec", "--out="}, "--out="},
        {{"--clip"}, "--clip"},
        {{"--format", "gif"}, "--format"},
        {{"--play", "a.zrec", "--label"}, "--label"},
    };
    for (const ClipCase& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) line += "'" + argument + "' ";
        const CommandLine parsed = ParseCommandLine(c.arguments);
        // A refused row leaves the clip fields at their defaults; they are not compared.
        if (!c.refused.empty()) {
            EXPECT_EQ(parsed.action, Action::Refuse) << line;
            EXPECT_EQ(parsed.refused, c.refused) << line;
            continue;
        }
        // ASSERT ends the whole test here, so later rows do not run once a clip line is not taken
        // as one.
        ASSERT_EQ(parsed.action, Action::MakeClip) << line;
        EXPECT_EQ(parsed.recording, "a.zrec") << line;
        EXPECT_EQ(parsed.clip.format, c.format) << line;
        EXPECT_EQ(parsed.clip.fromMs, c.fromMs) << line;
        EXPECT_EQ(parsed.clip.toMs, c.toMs) << line;
        EXPECT_EQ(parsed.clip.scale, c.scale) << line;
        EXPECT_EQ(parsed.clip.out, c.out) << line;
        EXPECT_EQ(parsed.clip.label, c.label) << line;
    }
}

TEST(CommandLine, VersionAndUsageTexts) {
    // regex_match needs the whole text to fit: "zandrel 1.4.12" passes, while "zandrel 1.4" or a
    // trailing newline fails.
    EXPECT_TRUE(std::regex_match(VersionText(), std::regex(R"(zandrel 1\.\d+\.\d+)")))
        << VersionText();
    const std::string usage = UsageText();
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(usage.rfind("Usage: zandrel", 0), 0u) << usage;
    // Names followed by a word such as FILE also pin how the usage text shows their argument.
    for (const char* option : {"--window", "--fullscreen", "--language CODE", "--play FILE",
                               "--verify FILE", "--clip FILE", "--format", "--from", "--to",
                               "--out PATH", "--scale", "--label", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_EQ(usage.back(), '\n');
}
