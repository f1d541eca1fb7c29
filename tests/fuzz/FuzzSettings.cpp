// Feeds arbitrary text to the settings reader and writes the settings back into it: what is
// written is what is read, and every value the game does not own reads as it did before.
#include "assets/StreamIO.h"
#include "shell/IniText.h"
#include "shell/SettingsFile.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Every section and key name the text seems to hold: each "[section]" line and the name before
// the '=' of each line after it. Only names to ask the reader for, so this need not parse as
// the reader does.
std::set<std::pair<std::string, std::string>> NamesIn(std::string_view text) {
    std::set<std::pair<std::string, std::string>> names;
    std::string section;
    while (!text.empty()) {
        const size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t close = line.rfind(']');
        if (!line.empty() && line.front() == '[' && close != std::string_view::npos && close > 0)
            section = Trimmed(line.substr(1, close - 1));
        else if (const size_t equals = line.find('='); equals != std::string_view::npos)
            names.emplace(section, Trimmed(line.substr(0, equals)));
    }
    return names;
}

bool OwnedByTheGame(const std::pair<std::string, std::string>& name) {
    using stream_io::SameLettersIgnoringCase;
    const auto& [section, key] = name;
    if (SameLettersIgnoringCase(section, "Zandrel")) return SameLettersIgnoringCase(key, "Name");
    return SameLettersIgnoringCase(section, "Window") &&
           (SameLettersIgnoringCase(key, "Fullscreen") || SameLettersIgnoringCase(key, "Width") ||
            SameLettersIgnoringCase(key, "Height"));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const GameSettings parsed = ParseSettings(text, "fallback");
    if (parsed.playerName.size() > 2047) __builtin_trap();

    // Round trip through a file: whatever was there, what is written is what is read.
    static const std::string path =
        "/tmp/zandrel-fuzz-settings-" + std::to_string(getpid()) + ".ini";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    const GameSettings written{"Ada", engine::DisplayMode{false, 800, 600}};
    if (WriteSettings(path, written)) {
        const GameSettings read = ReadSettings(path, "");
        if (read.playerName != "Ada" || read.display != written.display) __builtin_trap();
        const std::string after = ReadFile(path);
        // Text without sections only gains the two new sections at its end.
        if (text.find('[') == std::string::npos && after.compare(0, size, text) != 0)
            __builtin_trap();
        // Other programs' values, and the game's sections' other keys, read as before.
        const IniText before(text), now(after);
        for (const auto& name : NamesIn(text)) {
            if (OwnedByTheGame(name)) continue;
            if (before.value(name.first, name.second) != now.value(name.first, name.second))
                __builtin_trap();
        }
    }
    std::remove(path.c_str());
    return 0;
}
