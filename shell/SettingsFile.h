#pragma once
// The settings file "Zandrel.ini": the player name in section [Zandrel], key Name (written in
// UTF-8, or in Windows-1252 on Windows, as the system's editors read it; read in either), and in a
// section of its own, [Window], how the picture was shown when the game last ended (full
// screen or a window, and the window's size). The options screen writes what the player
// chooses there: [Sound] Volume, [Zandrel] Language and TitleRound, [Window] Scaling, [Input]
// Rumble, AimSpeed, DeadZone, HoldToFire and AutoReload, [Online] Enabled, and in [Controls]
// each binding that differs from the game's own (Fire1, Fire2, FirePad ... by the inputs'
// names, engine/KeyNames.h; an empty value for a slot left empty). The player may also add
// Server= to [Online] (the online score table's address), which the game reads and never
// writes. Everything else in the file is kept byte for byte when the game writes.
#include "engine/Backend.h"
#include "engine/Controls.h"
#include "engine/FilePath.h"
#include "engine/StickResponse.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char kSettingsFileName[] = "Zandrel.ini";

// Whether the second title picture plays a round when nobody plays: with its sounds, silent, or
// not at all.
enum class TitleRoundSetting { On, Silent, Off };

struct GameSettings {
    std::string playerName; // Windows-1252, as the game keeps names
    // Missing when the file has no usable [Window] section.
    std::optional<engine::DisplayMode> display;
    // Language= in [Zandrel] as written, when it is there and not empty (shell/Language.h).
    std::optional<std::string> language;
    // Server= in [Online] as written, when it is there and not empty (online/OnlineRounds.h).
    std::optional<std::string> scoreService;
    // The options, each its default where the file has none or one out of range:
    // Rumble= in [Input], 0 keeps the game controllers from vibrating on a hit, 1 lets them;
    bool rumble = true;
    // Volume= in [Sound], 0 (silence) ... 10;
    int volume = engine::kFullVolume;
    // Scaling= in [Window], "sharp" (whole steps) or "fill";
    engine::Scaling scaling = engine::Scaling::Sharp;
    // AimSpeed= in [Input], 1 ... 5 (engine/StickResponse.h);
    int aimSpeed = engine::AimSpeed::kNormal;
    // Enabled= in [Online], 0 keeps rounds from going to the online table named, 1 sends them.
    bool onlineEnabled = true;
    // TitleRound= in [Zandrel], "on", "silent" or "off".
    TitleRoundSetting titleRound = TitleRoundSetting::On;
    // The bindings of [Controls], each slot the game's own where the file has none or names no
    // input that slot takes; DeadZone= in [Input], 0 ... 30 in steps of 5.
    engine::Controls controls = engine::DefaultControls();
    // HoldToFire= and AutoReload= in [Input], 0 (the default) or 1.
    bool holdToFire = false;
    bool autoReload = false;
    // One line for standard error for every option of the file that is out of range.
    std::vector<std::string> complaints;
};

// What the player chose on the options screen: each option given is written, and only those.
struct ChosenOptions {
    std::optional<int> volume;
    std::optional<std::string> language; // a language's code, "de" or "en"
    std::optional<engine::Scaling> scaling;
    std::optional<bool> rumble;
    std::optional<int> aimSpeed;
    std::optional<bool> onlineEnabled;
    std::optional<TitleRoundSetting> titleRound;
    // The controls page's bindings, written slot by slot where they differ from the game's own
    // (the others taken out of the file), and its dead zone.
    std::optional<engine::Controls> controls;
    std::optional<int> deadZone;
    std::optional<bool> holdToFire;
    std::optional<bool> autoReload;
};

// The settings held in INI text. The name is `fallbackName` when the section or key is
// missing; at most 2047 characters of it are read.
GameSettings ParseSettings(std::string_view iniText, const std::string& fallbackName);

// The settings in the file at `path`; the fallback name and no display mode when the file is
// missing, unreadable or too large to be a settings file (said on standard error).
GameSettings ReadSettings(const std::string& path, const std::string& fallbackName);

// Writes the name (in UTF-8, or as it is, in Windows-1252) and the display mode into the file,
// creating it or the sections when needed. The file is replaced whole or not at all, and left
// alone when it is too large to be a settings file. False when the file was not written; one
// line on standard error then names it and the reason.
bool WriteSettings(const std::string& path, const GameSettings& settings,
                   bool utf8 = engine::kTextFilesInUtf8);

// Writes the options chosen into the file, the same way.
bool WriteOptions(const std::string& path, const ChosenOptions& options);

// The settings file is left alone past this size: it holds a few lines, and a file of many
// megabytes is no settings file the game should load into memory or rewrite.
constexpr size_t kMaxSettingsFileBytes = 16 << 20;
