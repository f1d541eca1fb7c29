#pragma once
// The command line. The game needs none; the options ask for help, the version, the display
// mode to start in, the language, or a recorded round to watch or to check.
#include <optional>
#include <string>
#include <vector>

enum class DisplayChoice {
    Remembered, // no option given: the mode the game would choose by itself
    Window,
    Fullscreen,
};

struct CommandLine {
    enum class Action { Play, ShowHelp, ShowVersion, WatchRecording, VerifyRecording, Refuse };
    Action action = Action::Play;
    DisplayChoice display = DisplayChoice::Remembered;
    // --language CODE (or --language=CODE) as given; the game checks it (shell/Language.h).
    std::optional<std::string> language;
    // --server URL (or --server=URL): the online score table to send rounds to.
    std::optional<std::string> server;
    std::string recording; // the file of WatchRecording and VerifyRecording
    std::string refused;   // the first argument not understood, for Action::Refuse
};

// The arguments after the program name. The last of --window and --fullscreen wins, the last
// --language and --server, and the last of --play FILE and --verify FILE; --help and --version win over all;
// anything else (an option without its file or language too) refuses the whole line.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// "Usage: zandrel ..." with one line per option, ending in a newline.
std::string UsageText();
// "zandrel 1.2.3" without a newline.
std::string VersionText();
