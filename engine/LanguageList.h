#pragma once
// The game's languages, listed once. Everything that differs between them is a table with an
// entry for every language (PerLanguage): the facts below, the game's words
// (screens/GameTexts.cpp), the options screen's (screens/OptionTexts.cpp), its controls page's
// (screens/ControlTexts.cpp), the online tables' (highscore/TableTexts.cpp) and the pictures'
// (tools/assets/PictureWords.cpp). The build reads the pictures' suffixes from this file
// (CMakeLists.txt). A language added to TLanguage and left out of a table, or a table that
// leaves out one of a language's texts, does not compile (docs/translating.md).
#include <array>
#include <concepts>
#include <cstddef>

enum class TLanguage {
    German, // the game's own; the others' pictures are kept as differences from German's
    English,
    Count // not a language: how many there are; a new language goes before it
};

inline constexpr size_t kLanguageCount = static_cast<size_t>(TLanguage::Count);

// Every language, in the order of TLanguage.
inline constexpr std::array<TLanguage, kLanguageCount> kAllLanguages = [] {
    std::array<TLanguage, kLanguageCount> all{};
    for (size_t i = 0; i < kLanguageCount; ++i) all[i] = static_cast<TLanguage>(i);
    return all;
}();

// What a language table's text is when an entry leaves it out. It is declared, never defined:
// an entry that leaves a text out is no constant expression, so its table does not compile.
const char* TextLeftOut();

// One T for each language, given in the order of TLanguage; too few or too many do not compile.
template <typename T> class PerLanguage {
  public:
    constexpr explicit PerLanguage(const std::same_as<T> auto&... entries) : entries_{entries...} {
        static_assert(sizeof...(entries) == kLanguageCount,
                      "give one entry for every language, in the order of TLanguage");
    }

    constexpr const T& operator[](TLanguage language) const {
        return entries_[static_cast<size_t>(language)];
    }

  private:
    std::array<T, kLanguageCount> entries_;
};

struct TLanguageFacts {
    const char* code = TextLeftOut(); // on the command line and in the settings file: "de"
    const char* name = TextLeftOut(); // in its own words, in Windows-1252: "Deutsch"
    // Its full-screen pictures' resources are named "Title1" + suffix. German's pictures have
    // none; the build embeds the others' (CMakeLists.txt reads them from the table below).
    const char* pictureSuffix = TextLeftOut();
};

inline constexpr PerLanguage<TLanguageFacts>
    kLanguageFacts(TLanguageFacts{.code = "de", .name = "Deutsch", .pictureSuffix = ""},
                   TLanguageFacts{.code = "en", .name = "English", .pictureSuffix = ".en"});
