// Compiled, never run (tests/CMakeLists.txt): a table of words in the game's languages
// compiles with an entry for every language and every text in each, and fails, naming why,
// when an entry leaves a text out or a language has no entry.
#include "engine/LanguageList.h"

#include <utility>

namespace {

struct Words {
    const char* greeting = TextLeftOut();
    const char* farewell = TextLeftOut();
};

constexpr Words kGiven = {.greeting = "Hallo", .farewell = "Servus"};
#ifdef LEAVE_OUT_A_TEXT
constexpr Words kLast = {.greeting = "Hello"};
#else
constexpr Words kLast = {.greeting = "Hello", .farewell = "Goodbye"};
#endif

// kGiven for every language before the last, kLast for the last; whatever their number.
template <size_t... Index> constexpr PerLanguage<Words> Table(std::index_sequence<Index...>) {
    return PerLanguage<Words>(((void)Index, kGiven)..., kLast);
}

#ifdef LEAVE_OUT_A_LANGUAGE
constexpr PerLanguage<Words> kWords = Table(std::make_index_sequence<kLanguageCount - 2>());
#else
constexpr PerLanguage<Words> kWords = Table(std::make_index_sequence<kLanguageCount - 1>());
#endif

static_assert(kWords[kAllLanguages.back()].farewell[0] == 'G');

} // namespace
