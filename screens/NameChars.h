#pragma once
// The characters a player name may contain, by Windows-1252 code: the one rule that typing, the
// name picker, the high score table and the replay's check of a recording (and so the score
// service) all follow.
//
//   space ! " $ % ( ) * + , - . / 0-9 : ; = ? @ A-Z a-z §
//   and every letter with a diacritic that Windows-1252 has, for the names of German and the
//   other Western European languages: the 62 letters À to ÿ (0xC0 to 0xFF without × 0xD7 and
//   ÷ 0xF7: À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï Ð Ñ Ò Ó Ô Õ Ö Ø Ù Ú Û Ü Ý Þ ß à á â ã ä å æ ç è é
//   ê ë ì í î ï ð ñ ò ó ô õ ö ø ù ú û ü ý þ ÿ) and Š š Œ œ Ž ž Ÿ (0x8A 0x9A 0x8C 0x9C 0x8E 0x9E
//   0x9F).
//
// Everything else is ignored: # & ' < > [ \ ] ^ _ ` { | } ~, the control characters, the other
// signs of 0x80 to 0xBF (€, curly quotes, ª, º, µ, ...), × and ÷.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The letters with a diacritic among the accepted characters.
inline constexpr std::array<bool, 256> NameLettersWithDiacritics = [] {
    std::array<bool, 256> letter{};
    for (int c = 0xC0; c <= 0xFF; ++c) letter[c] = c != 0xD7 && c != 0xF7;
    for (int c : {0x8A, 0x9A, 0x8C, 0x9C, 0x8E, 0x9E, 0x9F}) letter[c] = true;
    return letter;
}();

inline constexpr std::array<bool, 256> NameChars = [] {
    std::array<bool, 256> accepted = NameLettersWithDiacritics;
    for (int c : {32, 33, 34, 36, 37, 61, 63, 64, 167}) accepted[c] = true;
    for (int c = 40; c <= 59; ++c) accepted[c] = true; // ( ) * + , - . / 0 ... 9 : ;
    for (int c = 'A'; c <= 'Z'; ++c) accepted[c] = true;
    for (int c = 'a'; c <= 'z'; ++c) accepted[c] = true;
    return accepted;
}();

constexpr size_t MaxNameLength = 20;

// A name as it is kept and sent: without spaces before or after it, which nobody sees.
inline std::string TrimmedName(const std::string& name) {
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}
