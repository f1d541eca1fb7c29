#pragma once
// The languages the player prefers, as the system (or the browser) says.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Best first, each a locale or language name as the system gives it ("de_DE", "de-AT", "en").
// On Linux and the other Unix desktops gettext's order of the environment, on Windows the
// user's display languages, on macOS the system's list, in a browser navigator.languages.
// Empty when the system says nothing.
std::vector<std::string> PreferredLanguages();

// gettext's order: the list in LANGUAGE (split at colons), then the locale for messages (the
// first set of LC_ALL, LC_MESSAGES and LANG). LANGUAGE counts only when that locale is not
// "C" or "POSIX". `variable` gives a set environment variable's value.
std::vector<std::string> LanguagesFromEnvironment(
    const std::function<std::optional<std::string>(const char* name)>& variable);

} // namespace platform
