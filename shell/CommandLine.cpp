/*
 * Reads the program's arguments into a CommandLine, which says what to do and with which settings,
 * and holds the help and version texts. ParseCommandLine walks the arguments once from left to
 * right; NamesOption recognises an option in either spelling and ValueOf then fetches its value,
 * moving the index on when that value is an argument of its own. The first argument that cannot be
 * used ends the walk with the action Refuse. Rules that concern several options together are
 * checked after the walk, so the order in which they were given does not matter.
 */
#include "shell/CommandLine.h"

#include "ZandrelVersion.h"

#include <string_view>

namespace {

// An option's value: the next argument ("--name VALUE") or the text after "=" ("--name=VALUE").
std::optional<std::string> ValueOf(std::string_view name, const std::vector<std::string>& arguments,
                                   size_t& i) {
    const std::string& argument = arguments[i];
    if (argument == name) {
        // An option that stands last has no value to take.
        if (i + 1 >= arguments.size()) return std::nullopt;
        return arguments[++i];
    }
    // The "=" must follow the name directly, so "--formats=gif" is not "--format". Nothing after
    // the "=" gives an empty string, not nullopt; a caller that cannot use an empty value has to
    // refuse it.
    if (argument.size() > name.size() && argument.starts_with(name) && argument[name.size()] == '=')
        return argument.substr(name.size() + 1);
    return std::nullopt;
}

// True for "--name" even when its value is absent, so that ValueOf finds the gap and the option
// itself is refused.
bool NamesOption(std::string_view name, const std::string& argument) {
    return argument == name || (argument.starts_with(name) && argument.size() > name.size() &&
                                argument[name.size()] == '=');
}

std::optional<ClipOptions::Format> ClipFormatOf(const std::string& name) {
    if (name == "webm") return ClipOptions::Format::WebM;
    if (name == "gif") return ClipOptions::Format::Gif;
    if (name == "webp") return ClipOptions::Format::WebP;
    return std::nullopt;
}

} // namespace

std::optional<uint32_t> ParseClipTime(const std::string& text) {
    // [MM:]SS[.fraction]; the seconds below 60 where minutes are given.
    const size_t colon = text.find(':');
    const std::string minutesText = colon == std::string::npos ? "" : text.substr(0, colon);
    const std::string secondsText = colon == std::string::npos ? text : text.substr(colon + 1);
    auto digits = [](const std::string& part) {
        // Six digits at most, so std::stoul below can neither throw nor overflow.
        return !part.empty() && part.size() <= 6 &&
               part.find_first_not_of("0123456789") == std::string::npos;
    };
    const size_t point = secondsText.find('.');
    const std::string whole = secondsText.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : secondsText.substr(point + 1);
    // A point needs digits on both sides: "5." and ".5" are refused. A second colon ends up in the
    // whole seconds and fails here too.
    if (!digits(whole) || (point != std::string::npos && !digits(fraction))) return std::nullopt;
    // With a colon the minutes may not be empty, so ":30" is refused, while "90" without one is a
    // minute and a half.
    if (colon != std::string::npos &&
        (!digits(minutesText) || whole.size() > 2 || std::stoul(whole) >= 60))
        return std::nullopt;
    const uint64_t minutes = minutesText.empty() ? 0 : std::stoul(minutesText);
    uint64_t milliseconds = (minutes * 60 + std::stoul(whole)) * 1000;
    // The first three decimals count as 100, 10 and 1 ms and further ones are dropped: "1:30.5"
    // gives 90000 + 500, "5.1239" gives 5123.
    for (size_t i = 0, scale = 100; i < fraction.size() && scale > 0; ++i, scale /= 10)
        milliseconds += static_cast<uint64_t>(fraction[i] - '0') * scale;
    // Six digits of minutes can exceed 32 bits of milliseconds; the last time that fits is
    // 71582:47.295.
    if (milliseconds > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(milliseconds);
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool help = false, version = false;
    std::string clipOption; // the first of a clip's options given
    // Returns a copy of the line as filled so far, with the options taken before the refused one
    // still in it.
    auto refuse = [&line](const std::string& argument) {
        line.action = CommandLine::Action::Refuse;
        line.refused = argument;
        return line;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        // Remains the option's own text after i has moved on to its value, which the refusals and
        // the check at the loop's end rely on.
        const std::string argument = arguments[i];
        // Without a file after it, such an option matches no branch below and is refused by the
        // last one. Given more than once, the last action and file hold.
        if ((argument == "--play" || argument == "--verify" || argument == "--clip") &&
            i + 1 < arguments.size()) {
            line.action = argument == "--play"     ? CommandLine::Action::WatchRecording
                          : argument == "--verify" ? CommandLine::Action::VerifyRecording
                                                   : CommandLine::Action::MakeClip;
            line.recording = arguments[++i];
        } else if (NamesOption("--language", argument)) {
            // Any text is taken as the language here; it is not compared with "de" and "en".
            line.language = ValueOf("--language", arguments, i);
            if (!line.language) return refuse(argument);
        } else if (NamesOption("--server", argument)) {
            line.server = ValueOf("--server", arguments, i);
            if (!line.server) return refuse(argument);
        } else if (NamesOption("--format", argument)) {
            const std::optional<std::string> name = ValueOf("--format", arguments, i);
            const std::optional<ClipOptions::Format> format =
                name ? ClipFormatOf(*name) : std::nullopt;
            if (!format) return refuse(argument);
            line.clip.format = *format;
        } else if (NamesOption("--from", argument) || NamesOption("--to", argument)) {
            const bool from = NamesOption("--from", argument);
            const std::optional<std::string> text = ValueOf(from ? "--from" : "--to", arguments, i);
            const std::optional<uint32_t> time = text ? ParseClipTime(*text) : std::nullopt;
            if (!time) return refuse(argument);
            (from ? line.clip.fromMs : line.clip.toMs) = time;
        } else if (NamesOption("--out", argument)) {
            const std::optional<std::string> path = ValueOf("--out", arguments, i);
            if (!path || path->empty()) return refuse(argument);
            line.clip.out = *path;
        } else if (NamesOption("--scale", argument)) {
            const std::optional<std::string> scale = ValueOf("--scale", arguments, i);
            // A missing value equals neither text, so it is refused too and *scale below has a
            // value.
            if (scale != "1" && scale != "2") return refuse(argument);
            line.clip.scale = *scale == "1" ? 1 : 2;
        } else if (argument == "--label") {
            line.clip.label = true;
        } else if (argument == "--help") {
            // Only noted, so that a later argument can still be refused.
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == "--window") {
            line.display = DisplayChoice::Window;
        } else if (argument == "--fullscreen") {
            line.display = DisplayChoice::Fullscreen;
        } else {
            return refuse(argument);
        }
        // Looks at the option and not at its value: in "--play --label" the second word is a file
        // name. The first one found is kept to be named in a refusal.
        if (clipOption.empty())
            for (const char* name : {"--format", "--from", "--to", "--out", "--scale", "--label"})
                if (NamesOption(name, argument)) clipOption = name;
    }
    // Waits for the whole line, since "--from 0:10 --clip FILE" is as good as the other order.
    if (!clipOption.empty() && line.action != CommandLine::Action::MakeClip)
        return refuse(clipOption);
    // Equal times are refused as well, as the part between them would be empty. With one end given
    // there is nothing to compare.
    if (line.clip.fromMs && line.clip.toMs && *line.clip.toMs <= *line.clip.fromMs)
        return refuse("--to");
    // Help wins over version, and both win over playing, verifying or making a clip, wherever they
    // stand on the line.
    if (help)
        line.action = CommandLine::Action::ShowHelp;
    else if (version)
        line.action = CommandLine::Action::ShowVersion;
    return line;
}

std::string UsageText() {
    // Written by hand beside the parser: an option added or changed in ParseCommandLine has to be
    // changed here as well.
    return "Usage: zandrel [--window | --fullscreen] [--language de|en] [--server URL]\n"
           "       zandrel [--window | --fullscreen] [--language de|en] --play FILE\n"
           "       zandrel --verify FILE\n"
           "       zandrel [--language de|en] --clip FILE [--format webm|gif|webp]\n"
           "               [--from MM:SS] [--to MM:SS] [--out PATH] [--scale 1|2] [--label]\n"
           "       zandrel --help | --version\n"
           "A full-screen arcade shooting game in a layered underwater scene.\n"
           "\n"
           "  --window         start in a window\n"
           "  --fullscreen     start full screen\n"
           "Without either the game starts the way it was left the last time.\n"
           "  --language CODE  speak German (de) or English (en)\n"
           "Without it the game speaks Language= of its settings file, else the first of the\n"
           "two among the languages the system prefers, else English.\n"
           "  --server URL     send every round that reaches its end to the online score\n"
           "                   table at URL (else Server= in the settings file's [Online])\n"
           "  --play FILE      watch a recorded round: F four times as fast and back, Space\n"
           "                   pause, Left and Right 10 seconds back and forth, Escape stop\n"
           "  --verify FILE    replay a recorded round without a window and print its result\n"
           "                   as one line of JSON\n"
           "  --clip FILE      make a video of a recorded round, without a window:\n"
           "    --format F     webm (VP9 and Opus, the default), gif or webp (no sound)\n"
           "    --from, --to   only the part from and to MM:SS after the round's opening\n"
           "    --out PATH     the clip's file (else beside the recording, named like it)\n"
           "    --scale 1|2    the game's 640x480 or pixel-doubled (2 for webm, else 1)\n"
           "    --label        keep the replay's label in the corner\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "Alt+Enter switches between full screen and a window while the game runs.\n"
           "The manual page zandrel(6) lists the controls and where the game keeps its files.\n";
}

std::string VersionText() {
    return std::string("zandrel ") + kZandrelVersion;
}
