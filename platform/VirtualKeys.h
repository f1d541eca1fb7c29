#pragma once
// Windows virtual-key codes, the game's names for keys, mapped onto SDL scancodes.
#include <vector>

namespace platform {

constexpr int kVirtualKeyReturn = 13;
constexpr int kVirtualKeyEscape = 27;
constexpr int kVirtualKeySpace = 32;
constexpr int kVirtualKeyControl = 17;
constexpr int kVirtualKeyAlt = 18;
constexpr int kVirtualKeyR = 'R';

// Enter pressed or held with Alt switches between the whole screen and a window: that Enter
// belongs to the window, never to the game (name entry would end on it).
constexpr bool IsDisplayModeKey(int virtualKey, bool altHeld) {
    return virtualKey == kVirtualKeyReturn && altHeld;
}

// The SDL scancodes (as plain ints) that count as the key with this virtual-key code;
// empty for codes the game has no use for.
std::vector<int> ScancodesForVirtualKey(int virtualKey);

// A Unicode code point as a Windows-1252 byte; 0 when the code page has no such character.
unsigned char CodePointToWindows1252(char32_t codePoint);

// Decodes UTF-8 text into Windows-1252 bytes, dropping characters the code page lacks.
std::vector<unsigned char> Utf8ToWindows1252(const char* utf8);

} // namespace platform
