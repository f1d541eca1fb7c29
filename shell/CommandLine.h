#pragma once
// The command line. The game needs none; the options only ask for help, the version, the
// display mode to start in, or the language.
#include <optional>
#include <string>
#include <vector>

enum class DisplayChoice {
    Remembered, // no option given: the mode the game would choose by itself
    Window,
    Fullscreen,
};

struct CommandLine {
    enum class Action { Play, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Play;
    DisplayChoice display = DisplayChoice::Remembered;
    // --language CODE (or --language=CODE) as given; the game checks it (shell/Language.h).
    std::optional<std::string> language;
    std::string refused; // the first argument not understood, for Action::Refuse
};

// The arguments after the program name. The last of --window and --fullscreen wins, and the
// last --language; --help and --version win over them; anything else, or --language without
// its value, refuses the whole line.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// "Usage: zandrel ..." with one line per option, ending in a newline.
std::string UsageText();
// "zandrel 1.2.3" without a newline.
std::string VersionText();
