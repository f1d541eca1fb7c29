// Compiled, never run (tests/CMakeLists.txt): a table of words in the game's languages
// compiles with an entry for every language and every text in each, and fails, naming why,
// when an entry leaves a text out or a language has no entry.
#include "engine/LanguageList.h"

namespace {

struct Words {
    const char* greeting = TextLeftOut();
    const char* farewell = TextLeftOut();
};

constexpr Words kGerman = {.greeting = "Hallo", .farewell = "Tsch\xFCss"};
#ifdef LEAVE_OUT_A_TEXT
constexpr Words kEnglish = {.greeting = "Hello"};
#else
constexpr Words kEnglish = {.greeting = "Hello", .farewell = "Goodbye"};
#endif

#ifdef LEAVE_OUT_A_LANGUAGE
constexpr PerLanguage<Words> kWords(kGerman);
#else
constexpr PerLanguage<Words> kWords(kGerman, kEnglish);
#endif

static_assert(kWords[TLanguage::English].farewell[0] == 'G');

} // namespace
