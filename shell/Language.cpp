/*
 * Matches language codes against the game's own table of languages and settles which one a start
 * uses. Every lookup by code goes through LanguageFromCode; only the system's preferred codes are
 * first cut down to their primary part. Complaints are gathered in the result, and printing them
 * is left to the caller.
 */
#include "shell/Language.h"

#include "assets/StreamIO.h"

namespace {

// "de" of "de-AT", "de_DE.UTF-8" or "de@euro".
std::string_view PrimaryCode(std::string_view code) {
    // Without a separator the search gives npos, and substr then keeps the whole code.
    return code.substr(0, code.find_first_of("-_.@"));
}

// "de and en", or "de, en and fr".
std::string KnownCodes() {
    std::string codes;
    for (size_t i = 0; i < kLanguageCount; ++i) {
        if (i > 0) codes += i + 1 == kLanguageCount ? " and " : ", ";
        codes += kLanguageFacts[kAllLanguages[i]].code;
    }
    return codes;
}

std::string Complaint(std::string_view where, std::string_view value) {
    return "unknown language \"" + std::string(value) + "\" " + std::string(where) +
           " (the game speaks " + KnownCodes() + "); it is ignored";
}

} // namespace

std::optional<TLanguage> LanguageFromCode(std::string_view code) {
    for (const TLanguage language : kAllLanguages)
        if (stream_io::SameLettersIgnoringCase(code, kLanguageFacts[language].code))
            return language;
    return std::nullopt;
}

std::string_view LanguageCode(TLanguage language) {
    return kLanguageFacts[language].code;
}

std::string_view LanguageName(TLanguage language) {
    return kLanguageFacts[language].name;
}

TLanguage LanguageAfter(TLanguage language, int steps) {
    const int count = static_cast<int>(kLanguageCount);
    // The language's enum value serves as its index in kAllLanguages, so both must keep the same
    // order. Adding count lifts a negative remainder: with three languages, place 0 and -4 steps
    // give (0 - 1 + 3) % 3 = 2.
    const int place = (static_cast<int>(language) + steps % count + count) % count;
    return kAllLanguages[place];
}

TLanguage LanguageFromPreferences(const std::vector<std::string>& preferred) {
    for (const std::string& code : preferred)
        if (const std::optional<TLanguage> language = LanguageFromCode(PrimaryCode(code)))
            return *language;
    return TLanguage::English;
}

LanguageChoice ChooseLanguage(const std::optional<std::string>& commandLine,
                              const std::optional<std::string>& settingsFile,
                              const std::vector<std::string>& preferred) {
    LanguageChoice choice;
    if (commandLine) {
        // The code is compared whole here, so "de-AT" draws a complaint, though it would do as a
        // preferred language.
        if (const std::optional<TLanguage> language = LanguageFromCode(*commandLine)) {
            choice.language = *language;
            // Returning here leaves the settings file's value unchecked, so a bad one goes
            // unmentioned.
            return choice;
        }
        choice.complaints.push_back(Complaint("after --language", *commandLine));
    }
    if (settingsFile) {
        if (const std::optional<TLanguage> language = LanguageFromCode(*settingsFile)) {
            choice.language = *language;
            return choice;
        }
        choice.complaints.push_back(Complaint("in the settings file", *settingsFile));
    }
    choice.language = LanguageFromPreferences(preferred);
    return choice;
}
