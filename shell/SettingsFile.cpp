#include "shell/SettingsFile.h"

#include "engine/AtomicFile.h"
#include "shell/IniText.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace {

constexpr std::string_view kNameSection = "Zandrel";
constexpr std::string_view kNameKey = "Name";
constexpr size_t kMaxNameRead = 2047;
constexpr std::string_view kLanguageKey = "Language";
constexpr std::string_view kInputSection = "Input";
constexpr std::string_view kRumbleKey = "Rumble";

constexpr std::string_view kOnlineSection = "Online";
constexpr std::string_view kServerKey = "Server";

constexpr std::string_view kWindowSection = "Window";
constexpr std::string_view kFullscreenKey = "Fullscreen";
constexpr std::string_view kWidthKey = "Width";
constexpr std::string_view kHeightKey = "Height";
constexpr int kLargestWindowSide = 16384;

// A whole number from the file, or nothing when the text is anything else.
std::optional<int> ParseNumber(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    int number = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, number);
    if (error != std::errc() || stop != end) return std::nullopt;
    return number;
}

// A window side from the file; 0 (the backend's own size) when missing or out of range.
int ParseWindowSide(const std::optional<std::string>& text) {
    const std::optional<int> side = ParseNumber(text);
    return side && *side > 0 && *side <= kLargestWindowSide ? *side : 0;
}

enum class FileState { Read, Missing, TooLarge };

// The file's text; a file past the size limit is not read, and says so once.
FileState ReadSettingsText(const std::string& path, std::string& text, const char* consequence) {
    std::vector<uint8_t> bytes;
    if (!engine::ReadWholeFile(path, bytes, kMaxSettingsFileBytes + 1)) return FileState::Missing;
    if (bytes.size() > kMaxSettingsFileBytes) {
        std::fprintf(stderr, "Zandrel: %s is larger than %zu MiB and %s.\n", path.c_str(),
                     kMaxSettingsFileBytes >> 20, consequence);
        return FileState::TooLarge;
    }
    text.assign(bytes.begin(), bytes.end());
    return FileState::Read;
}

} // namespace

GameSettings ParseSettings(std::string_view iniText, const std::string& fallbackName) {
    const IniText ini{std::string(iniText)};
    GameSettings settings;
    const std::optional<std::string> name = ini.value(kNameSection, kNameKey);
    settings.playerName = name ? name->substr(0, kMaxNameRead) : fallbackName;
    if (std::optional<std::string> language = ini.value(kNameSection, kLanguageKey);
        language && !language->empty())
        settings.language = std::move(language);
    if (std::optional<std::string> server = ini.value(kOnlineSection, kServerKey);
        server && !server->empty())
        settings.scoreService = std::move(server);
    if (const std::optional<int> rumble = ParseNumber(ini.value(kInputSection, kRumbleKey)))
        settings.rumble = *rumble != 0;

    if (const std::optional<int> fullscreen =
            ParseNumber(ini.value(kWindowSection, kFullscreenKey))) {
        engine::DisplayMode mode;
        mode.fullscreen = *fullscreen != 0;
        mode.windowWidth = ParseWindowSide(ini.value(kWindowSection, kWidthKey));
        mode.windowHeight = ParseWindowSide(ini.value(kWindowSection, kHeightKey));
        if (mode.windowWidth == 0 || mode.windowHeight == 0)
            mode.windowWidth = mode.windowHeight = 0;
        settings.display = mode;
    }
    return settings;
}

GameSettings ReadSettings(const std::string& path, const std::string& fallbackName) {
    std::string text;
    if (ReadSettingsText(path, text, "is not read") != FileState::Read)
        return {fallbackName, std::nullopt};
    return ParseSettings(text, fallbackName);
}

bool WriteSettings(const std::string& path, const GameSettings& settings) {
    std::string old;
    if (ReadSettingsText(path, old, "is left as it is: the settings of this run are not saved") ==
        FileState::TooLarge)
        return false;
    IniText ini(old);
    ini.setValue(kNameSection, kNameKey, settings.playerName);
    if (settings.display) {
        const engine::DisplayMode& mode = *settings.display;
        ini.setValue(kWindowSection, kFullscreenKey, mode.fullscreen ? "1" : "0");
        if (mode.windowWidth > 0 && mode.windowHeight > 0) {
            ini.setValue(kWindowSection, kWidthKey, std::to_string(mode.windowWidth));
            ini.setValue(kWindowSection, kHeightKey, std::to_string(mode.windowHeight));
        }
    }
    if (ini.text() == old && !old.empty()) return true; // nothing changed: nothing to write
    if (const std::error_code error =
            engine::WriteFileAtomically(path, ini.text().data(), ini.text().size())) {
        std::fprintf(stderr, "Zandrel: %s\n", engine::WriteFailureText(path, error).c_str());
        return false;
    }
    return true;
}
