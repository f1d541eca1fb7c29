/*
 * Lists the player's languages, best first. On Unix desktops the environment is read through a
 * lookup callback, so the ordering rules do not depend on getenv; elsewhere SDL's list is copied.
 */
#include "platform/PreferredLanguages.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

bool IsPortableLocale(const std::string& locale) {
    // The codeset and modifier are cut off first, so "C.UTF-8" counts as "C".
    const std::string name = locale.substr(0, locale.find_first_of(".@"));
    return name == "C" || name == "POSIX";
}

} // namespace

std::vector<std::string> LanguagesFromEnvironment(
    const std::function<std::optional<std::string>(const char* name)>& variable) {
    std::string messagesLocale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::optional<std::string> value = variable(name);
        // A variable set to an empty string counts as unset and the next one is tried.
        if (value && !value->empty()) {
            messagesLocale = *value;
            break;
        }
    }
    std::vector<std::string> languages;
    const std::optional<std::string> list = variable("LANGUAGE");
    if (list && !messagesLocale.empty() && !IsPortableLocale(messagesLocale)) {
        for (size_t start = 0; start <= list->size();) {
            // Without a further colon the end of the list closes the entry. "de::en" gives "de",
            // skips the empty entry at 3, gives "en" and ends with start at 7.
            const size_t colon = std::min(list->find(':', start), list->size());
            if (colon > start) languages.push_back(list->substr(start, colon - start));
            start = colon + 1;
        }
    }
    // Comes after the LANGUAGE entries as the last choice, and may repeat one of them.
    if (!messagesLocale.empty() && !IsPortableLocale(messagesLocale))
        languages.push_back(messagesLocale);
    return languages;
}

// SDL 2.26 reads LANG before LANGUAGE on Unix and never LC_ALL or LC_MESSAGES, so there the
// game reads the environment as gettext programs do; everywhere else SDL asks the system.
std::vector<std::string> PreferredLanguages() {
#if defined(__unix__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
    return LanguagesFromEnvironment([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    });
#else
    std::vector<std::string> languages;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return languages;
    // The array ends at an entry whose language is null, and one SDL_free releases it all.
    for (const SDL_Locale* locale = locales; locale->language; ++locale)
        languages.emplace_back(locale->language);
    SDL_free(locales);
    return languages;
#endif
}

} // namespace platform
