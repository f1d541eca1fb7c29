/*
 * Maps a virtual-key code to the scancodes that count as that key, so a key is held when one of
 * them is down.
 */
#include "platform/SdlKeys.h"

#include <SDL_scancode.h>

namespace platform {

std::vector<int> ScancodesForVirtualKey(int vk) {
    // SDL numbers the letters without gaps: 'C' is two past 'A' and gives SDL_SCANCODE_A + 2.
    if (vk >= 'A' && vk <= 'Z') return {SDL_SCANCODE_A + (vk - 'A')};
    if (vk >= '1' && vk <= '9') return {SDL_SCANCODE_1 + (vk - '1')};
    // SDL places 0 after 9, so it cannot join the range above.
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

} // namespace platform
