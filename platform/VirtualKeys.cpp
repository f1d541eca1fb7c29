#include "platform/VirtualKeys.h"

#include <SDL_scancode.h>

#include <array>

namespace platform {

std::vector<int> ScancodesForVirtualKey(int vk) {
    if (vk >= 'A' && vk <= 'Z') return {SDL_SCANCODE_A + (vk - 'A')};
    if (vk >= '1' && vk <= '9') return {SDL_SCANCODE_1 + (vk - '1')};
    if (vk == '0') return {SDL_SCANCODE_0};
    if (vk >= 112 && vk <= 123) return {SDL_SCANCODE_F1 + (vk - 112)};
    switch (vk) {
    case 8: return {SDL_SCANCODE_BACKSPACE};
    case 9: return {SDL_SCANCODE_TAB};
    case 13: return {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER};
    case 16: return {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT};
    case 17: return {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL};
    case 18: return {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT};
    case 27: return {SDL_SCANCODE_ESCAPE};
    case 32: return {SDL_SCANCODE_SPACE};
    case 37: return {SDL_SCANCODE_LEFT};
    case 38: return {SDL_SCANCODE_UP};
    case 39: return {SDL_SCANCODE_RIGHT};
    case 40: return {SDL_SCANCODE_DOWN};
    default: return {};
    }
}

unsigned char CodePointToWindows1252(char32_t cp) {
    // 0x80..0x9F of Windows-1252 hold typographic characters instead of control codes.
    static constexpr std::array<char32_t, 32> kHighControls = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == cp) return static_cast<unsigned char>(0x80 + i);
    return 0;
}

std::vector<unsigned char> Utf8ToWindows1252(const char* utf8) {
    std::vector<unsigned char> out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        char32_t cp;
        int extra;
        if (*p < 0x80) { cp = *p; extra = 0; }
        else if ((*p & 0xE0) == 0xC0) { cp = *p & 0x1F; extra = 1; }
        else if ((*p & 0xF0) == 0xE0) { cp = *p & 0x0F; extra = 2; }
        else if ((*p & 0xF8) == 0xF0) { cp = *p & 0x07; extra = 3; }
        else { ++p; continue; } // stray continuation byte
        ++p;
        bool valid = true;
        for (int i = 0; i < extra; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) { valid = false; break; }
            cp = (cp << 6) | (*p & 0x3F);
        }
        if (!valid) continue;
        const unsigned char c = CodePointToWindows1252(cp);
        if (c != 0) out.push_back(c);
    }
    return out;
}

} // namespace platform
