#pragma once
// The languages the game speaks (engine/LanguageList.h) by their codes, and how one is chosen
// at start: the command line's --language, else Language= in the settings file, else the
// languages the player prefers in the system (or the browser).
#include "engine/LanguageList.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The language of a code as the command line and the settings file give it ("de", "en",
// letter case aside); nothing for any other text.
std::optional<TLanguage> LanguageFromCode(std::string_view code);

// The language's code ("de"), and its name in its own words ("Deutsch"), Windows-1252.
std::string_view LanguageCode(TLanguage language);
std::string_view LanguageName(TLanguage language);

// The language `steps` places after this one among the game's languages, round from the last
// to the first (and back for negative steps).
TLanguage LanguageAfter(TLanguage language, int steps);

// The first of the game's languages in the player's preferred languages, best first. Each is
// a language code, possibly with a region or more ("de", "de-AT", "en_GB.UTF-8"). English
// when none of them is a language of the game.
TLanguage LanguageFromPreferences(const std::vector<std::string>& preferred);

struct LanguageChoice {
    TLanguage language = TLanguage::English;
    // One line for standard error for every value that names no language of the game.
    std::vector<std::string> complaints;
};

// The command line's choice wins, then the settings file's, then the preferred languages. A
// value that names no language of the game is passed over, with a complaint.
LanguageChoice ChooseLanguage(const std::optional<std::string>& commandLine,
                              const std::optional<std::string>& settingsFile,
                              const std::vector<std::string>& preferred);
