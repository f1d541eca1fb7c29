#pragma once
// The command line. The game needs none; the options ask for help, the version, the display
// mode to start in, the language, or a recorded round to watch, to check or to make a clip of.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class DisplayChoice {
    Remembered, // no option given: the mode the game would choose by itself
    Window,
    Fullscreen,
};

// What --clip makes of a recorded round (clips/ClipCommand.h).
struct ClipOptions {
    enum class Format { WebM, Gif, WebP };
    Format format = Format::WebM;
    // The part of the round: from and to so many milliseconds after its opening.
    std::optional<uint32_t> fromMs;
    std::optional<uint32_t> toMs;
    std::string out;          // the clip's file; empty: beside the recording, named like it
    std::optional<int> scale; // 1 or 2; unset: 2 for WebM, 1 for GIF and WebP
    bool label = false;       // the replay's label in the corner, as --play shows it
};

struct CommandLine {
    enum class Action {
        Play,
        ShowHelp,
        ShowVersion,
        WatchRecording,
        VerifyRecording,
        MakeClip,
        Refuse
    };
    Action action = Action::Play;
    DisplayChoice display = DisplayChoice::Remembered;
    // --language CODE (or --language=CODE) as given; the game checks it (shell/Language.h).
    std::optional<std::string> language;
    // --server URL (or --server=URL): the online score table to send rounds to.
    std::optional<std::string> server;
    std::string recording; // the file of WatchRecording, VerifyRecording and MakeClip
    ClipOptions clip;      // MakeClip's choices
    std::string refused;   // the first argument not understood, for Action::Refuse
};

// The arguments after the program name. The last of --window and --fullscreen wins, the last
// --language and --server, and the last of --play FILE, --verify FILE and --clip FILE; --help
// and --version win over all. Anything else refuses the whole line: an option without its
// file or value, a value out of its range (--format bmp, --scale 3, --from 1:75, --to before
// --from), and a clip's option without --clip.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// A time of the round as MM:SS or seconds, each with a fraction if wanted ("1:05", "65",
// "1:05.5"), in milliseconds; nothing for anything else.
std::optional<uint32_t> ParseClipTime(const std::string& text);

// "Usage: zandrel ..." with one line per option, ending in a newline.
std::string UsageText();
// "zandrel 1.2.3" without a newline.
std::string VersionText();
