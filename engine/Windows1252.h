#pragma once
// Windows-1252, the code page the game keeps names and typed characters in, and its way to and
// from Unicode. Bytes 0x80...0x9F hold typographic characters (the euro sign, curly quotes, Š
// and Ž...); five of them are unassigned and stand for their C1 control code points, as Windows
// converts them. Everything else is Latin-1.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The character a Windows-1252 byte stands for, as a Unicode code point.
char32_t Windows1252CodePoint(uint8_t byte);

// A Unicode code point as a Windows-1252 byte; 0 when the code page has no such character (the
// C1 control code points among them: no keyboard types them).
uint8_t CodePointToWindows1252(char32_t codePoint);

// Decodes UTF-8 text into Windows-1252 bytes, dropping characters the code page lacks and
// malformed sequences.
std::vector<uint8_t> Utf8ToWindows1252(const char* utf8);

// Windows-1252 text in UTF-8.
std::string Windows1252ToUtf8(const std::string& windows1252);

// Whether the bytes are well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text);

// Text from a file of either encoding, in Windows-1252: UTF-8 where it is well formed (the
// characters the code page lacks left out), otherwise taken as Windows-1252 already, as an
// older file or one from Windows holds it.
std::string Utf8OrWindows1252ToWindows1252(std::string_view text);

} // namespace engine
