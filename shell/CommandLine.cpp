#include "shell/CommandLine.h"

#include "ZandrelVersion.h"

#include <string_view>

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool help = false, version = false;
    constexpr std::string_view kLanguage = "--language";
    constexpr std::string_view kServer = "--server";
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if ((argument == "--play" || argument == "--verify") && i + 1 < arguments.size()) {
            line.action = argument == "--play" ? CommandLine::Action::WatchRecording
                                               : CommandLine::Action::VerifyRecording;
            line.recording = arguments[++i];
        } else if (argument == kLanguage && i + 1 < arguments.size()) {
            line.language = arguments[++i];
        } else if (argument.starts_with(std::string(kLanguage) + "=")) {
            line.language = argument.substr(kLanguage.size() + 1);
        } else if (argument == kServer && i + 1 < arguments.size()) {
            line.server = arguments[++i];
        } else if (argument.starts_with(std::string(kServer) + "=")) {
            line.server = argument.substr(kServer.size() + 1);
        } else if (argument == "--help") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == "--window") {
            line.display = DisplayChoice::Window;
        } else if (argument == "--fullscreen") {
            line.display = DisplayChoice::Fullscreen;
        } else {
            line.action = CommandLine::Action::Refuse;
            line.refused = argument;
            return line;
        }
    }
    if (help)
        line.action = CommandLine::Action::ShowHelp;
    else if (version)
        line.action = CommandLine::Action::ShowVersion;
    return line;
}

std::string UsageText() {
    return "Usage: zandrel [--window | --fullscreen] [--language de|en] [--server URL]\n"
           "       zandrel [--window | --fullscreen] [--language de|en] --play FILE\n"
           "       zandrel --verify FILE\n"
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
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "Alt+Enter switches between full screen and a window while the game runs.\n"
           "The manual page zandrel(6) lists the controls and where the game keeps its files.\n";
}

std::string VersionText() {
    return std::string("zandrel ") + kZandrelVersion;
}
