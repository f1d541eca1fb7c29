/*
 * Translates between the game's virtual-key codes and SDL's keycodes, scancodes and controller
 * buttons. Letters, digits and function keys are worked out by arithmetic, the rest by searching
 * constant tables, so nothing changes between calls and their order does not matter. A key press
 * goes from keycode to code; a question about a held key goes from the code through its keycode to
 * the scancodes that index SDL's keyboard state. Several keys may share one code, so turning a
 * keycode into a code and back can end at a different key.
 */
#include "platform/SdlKeys.h"

#include "engine/VirtualKeys.h"

#include <SDL.h>

#include <iterator>

namespace platform {

namespace {

// One row serves both directions of the lookup. The usual place matters only for keycodes that are
// plain characters, since SDL's other keycodes carry their scancode within them.
struct KeyPair {
    int virtualKey;
    SDL_Keycode keycode;
    SDL_Scancode usual; // where a US keyboard has it
};

// The keys with codes beyond the letters, digits and function keys; the left key of a pair
// stands for the pair.
constexpr KeyPair kKeys[] = {
    {vk::Back, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE},
    {vk::Tab, SDLK_TAB, SDL_SCANCODE_TAB},
    {vk::Return, SDLK_RETURN, SDL_SCANCODE_RETURN},
    {vk::Shift, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT},
    {vk::Control, SDLK_LCTRL, SDL_SCANCODE_LCTRL},
    {vk::Alt, SDLK_LALT, SDL_SCANCODE_LALT},
    {0x13, SDLK_PAUSE, SDL_SCANCODE_PAUSE},
    {0x14, SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK},
    {vk::Escape, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},
    {vk::Space, SDLK_SPACE, SDL_SCANCODE_SPACE},
    {0x21, SDLK_PAGEUP, SDL_SCANCODE_PAGEUP},
    {0x22, SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN},
    {0x23, SDLK_END, SDL_SCANCODE_END},
    {0x24, SDLK_HOME, SDL_SCANCODE_HOME},
    {vk::Left, SDLK_LEFT, SDL_SCANCODE_LEFT},
    {vk::Up, SDLK_UP, SDL_SCANCODE_UP},
    {vk::Right, SDLK_RIGHT, SDL_SCANCODE_RIGHT},
    {vk::Down, SDLK_DOWN, SDL_SCANCODE_DOWN},
    {0x2D, SDLK_INSERT, SDL_SCANCODE_INSERT},
    {0x2E, SDLK_DELETE, SDL_SCANCODE_DELETE},
    {0x60, SDLK_KP_0, SDL_SCANCODE_KP_0},
    {0x61, SDLK_KP_1, SDL_SCANCODE_KP_1},
    {0x62, SDLK_KP_2, SDL_SCANCODE_KP_2},
    {0x63, SDLK_KP_3, SDL_SCANCODE_KP_3},
    {0x64, SDLK_KP_4, SDL_SCANCODE_KP_4},
    {0x65, SDLK_KP_5, SDL_SCANCODE_KP_5},
    {0x66, SDLK_KP_6, SDL_SCANCODE_KP_6},
    {0x67, SDLK_KP_7, SDL_SCANCODE_KP_7},
    {0x68, SDLK_KP_8, SDL_SCANCODE_KP_8},
    {0x69, SDLK_KP_9, SDL_SCANCODE_KP_9},
    {0x6A, SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY},
    {0x6B, SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS},
    {0x6D, SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS},
    {0x6E, SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD},
    {0x6F, SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE},
    {0x90, SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR},
    {0x91, SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK},
    {0xBA, SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON},
    {0xBB, SDLK_EQUALS, SDL_SCANCODE_EQUALS},
    {0xBC, SDLK_COMMA, SDL_SCANCODE_COMMA},
    {0xBD, SDLK_MINUS, SDL_SCANCODE_MINUS},
    {0xBE, SDLK_PERIOD, SDL_SCANCODE_PERIOD},
    {0xBF, SDLK_SLASH, SDL_SCANCODE_SLASH},
    {0xC0, SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE},
    {0xDB, SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET},
    {0xDC, SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH},
    {0xDD, SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET},
    {0xDE, SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE},
    {0xE2, SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH},
};

// The right keys of the pairs, and the keypad's Enter.
constexpr KeyPair kAlsoKeys[] = {
    {vk::Shift, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT},
    {vk::Control, SDLK_RCTRL, SDL_SCANCODE_RCTRL},
    {vk::Alt, SDLK_RALT, SDL_SCANCODE_RALT},
    {vk::Return, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER},
};

// Each code and each button stands in one row only, so a search from either side has a single
// answer.
struct PadPair {
    int virtualKey;
    SDL_GameControllerButton button;
};

// The triggers have no row because SDL reports them as axes; SdlPads adds their codes itself.
constexpr PadPair kPadButtons[] = {
    {vk::PadA, SDL_CONTROLLER_BUTTON_A},
    {vk::PadB, SDL_CONTROLLER_BUTTON_B},
    {vk::PadX, SDL_CONTROLLER_BUTTON_X},
    {vk::PadY, SDL_CONTROLLER_BUTTON_Y},
    {vk::PadBack, SDL_CONTROLLER_BUTTON_BACK},
    {vk::PadStart, SDL_CONTROLLER_BUTTON_START},
    {vk::PadLeftStickButton, SDL_CONTROLLER_BUTTON_LEFTSTICK},
    {vk::PadRightStickButton, SDL_CONTROLLER_BUTTON_RIGHTSTICK},
    {vk::PadLeftShoulder, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {vk::PadRightShoulder, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {vk::PadUp, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {vk::PadDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {vk::PadLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {vk::PadRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

// Where a US keyboard has a key: for SDL's dummy video driver, which knows no layout.
SDL_Scancode UsualScancode(int vk, SDL_Keycode keycode) {
    if (vk >= 'A' && vk <= 'Z') return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - 'A'));
    if (vk >= '1' && vk <= '9') return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (vk - '1'));
    // SDL's scancodes run 1 to 9 and then 0, so 0 cannot share the arithmetic of the other digits.
    if (vk == '0') return SDL_SCANCODE_0;
    // A key without a character has a keycode made of this mask bit and its scancode: SDLK_F1 is
    // 0x4000003A, and clearing the bit leaves 0x3A, SDL_SCANCODE_F1.
    if (keycode & SDLK_SCANCODE_MASK)
        return static_cast<SDL_Scancode>(keycode & ~SDLK_SCANCODE_MASK);
    for (const KeyPair& key : kKeys)
        if (key.keycode == keycode) return key.usual;
    for (const KeyPair& key : kAlsoKeys)
        if (key.keycode == keycode) return key.usual;
    return SDL_SCANCODE_UNKNOWN;
}

} // namespace

int KeycodeOfVirtualKey(int vk) {
    // SDL names letter keys by their lowercase character, virtual-key codes by the uppercase one:
    // 'C' is 2 past 'A' and gives SDLK_c.
    if (vk >= 'A' && vk <= 'Z') return SDLK_a + (vk - 'A');
    if (vk >= '0' && vk <= '9') return SDLK_0 + (vk - '0');
    if (vk >= 0x70 && vk <= 0x7B) return SDLK_F1 + (vk - 0x70);
    // The function keys need two ranges because SDL's keycodes for F13 and up do not follow on
    // from F12.
    if (vk >= 0x7C && vk <= 0x87) return SDLK_F13 + (vk - 0x7C);
    // Only the main table is searched, so Shift answers with its left key and Return with the main
    // Enter.
    for (const KeyPair& key : kKeys)
        if (key.virtualKey == vk) return key.keycode;
    return 0;
}

int VirtualKeyOfKeycode(int keycode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) return 'A' + (keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9) return '0' + (keycode - SDLK_0);
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return 0x70 + (keycode - SDLK_F1);
    if (keycode >= SDLK_F13 && keycode <= SDLK_F24) return 0x7C + (keycode - SDLK_F13);
    for (const KeyPair& key : kKeys)
        if (key.keycode == keycode) return key.virtualKey;
    // Here the second table counts too: right Shift gives vk::Shift, though that code leads back
    // to the left key.
    for (const KeyPair& key : kAlsoKeys)
        if (key.keycode == keycode) return key.virtualKey;
    return 0;
}

// Looks the layout up afresh on each call, so a layout changed during play counts as soon as SDL
// knows of it. A caller should treat the key as held when any one of the returned scancodes is
// down.
std::vector<int> ScancodesForVirtualKey(int vk) {
    const SDL_Keycode keycode = KeycodeOfVirtualKey(vk);
    if (keycode == 0) return {};
    std::vector<int> scancodes;
    // The key's place on the keyboard's layout (the QWERTZ keyboard's Z is where a US one has
    // its Y).
    const auto add = [&scancodes, vk](SDL_Keycode key) {
        const SDL_Scancode scancode = SDL_GetScancodeFromKey(key);
        // The lookup also fails when no key of the layout gives this keycode; the US place then
        // stands in. A key without even that is left out, so the caller never indexes the keyboard
        // state with the unknown scancode.
        const SDL_Scancode place =
            scancode != SDL_SCANCODE_UNKNOWN ? scancode : UsualScancode(vk, key);
        if (place != SDL_SCANCODE_UNKNOWN) scancodes.push_back(place);
    };
    add(keycode);
    // Return, for example, ends up with two scancodes, the main Enter first and the keypad's after
    // it, while a letter has at most one.
    for (const KeyPair& key : kAlsoKeys)
        if (key.virtualKey == vk) add(key.keycode);
    return scancodes;
}

int VirtualKeyOfPadButton(int button) {
    for (const PadPair& pad : kPadButtons)
        if (pad.button == button) return pad.virtualKey;
    return 0;
}

int PadButtonOfVirtualKey(int vk) {
    for (const PadPair& pad : kPadButtons)
        if (pad.virtualKey == vk) return pad.button;
    // Not 0 as in the opposite direction, because 0 is a real button, SDL_CONTROLLER_BUTTON_A.
    // Trigger codes end here as well.
    return -1;
}

} // namespace platform
