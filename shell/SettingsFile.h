#pragma once
// The settings file "Zandrel.ini": the player name in section [Zandrel], key Name, and in a
// section of its own, [Window], how the picture was shown when the game last ended (full
// screen or a window, and the window's size). Everything else in the file is kept byte for
// byte when these are written back. The player may add Language= to [Zandrel], Server= in a
// section [Online] (the online score table's address) and Rumble=0 in a section [Input]; the
// game reads them and never writes them.
#include "engine/Backend.h"

#include <optional>
#include <string>
#include <string_view>

inline constexpr char kSettingsFileName[] = "Zandrel.ini";

struct GameSettings {
    std::string playerName;
    // Missing when the file has no usable [Window] section.
    std::optional<engine::DisplayMode> display;
    // Language= in [Zandrel] as written, when it is there and not empty (shell/Language.h).
    std::optional<std::string> language;
    // Server= in [Online] as written, when it is there and not empty (online/OnlineRounds.h).
    std::optional<std::string> scoreService;
    // Rumble= in [Input]: 0 keeps the game controllers from vibrating on a hit. Read, never
    // written.
    bool rumble = true;
};

// The settings held in INI text. The name is `fallbackName` when the section or key is
// missing; at most 2047 characters of it are read.
GameSettings ParseSettings(std::string_view iniText, const std::string& fallbackName);

// The settings in the file at `path`; the fallback name and no display mode when the file is
// missing, unreadable or too large to be a settings file (said on standard error).
GameSettings ReadSettings(const std::string& path, const std::string& fallbackName);

// Writes both into the file, creating it or the sections when needed. The file is replaced
// whole or not at all, and left alone when it is too large to be a settings file. False when
// the file was not written; one line on standard error then names it and the reason.
bool WriteSettings(const std::string& path, const GameSettings& settings);

// The settings file is left alone past this size: it holds a few lines, and a file of many
// megabytes is no settings file the game should load into memory or rewrite.
constexpr size_t kMaxSettingsFileBytes = 16 << 20;
