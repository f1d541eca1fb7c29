#pragma once
// Windows virtual-key codes: the game's names for keys and a game controller's buttons, which
// every backend reports under these codes (the SDL backend maps them onto scancodes and pad
// buttons, platform/SdlKeys.cpp).
namespace vk {

// The mouse's buttons, held; a finger on a touch screen holds the left one too. They are keys
// the player can bind like any other (engine/Controls.h).
constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr int MiddleButton = 4;
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13; // either Enter: the main one and the keypad's
// Shift, Ctrl and Alt stand for the key of either side.
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Alt = 18;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int C = 'C';
constexpr int D = 'D';
constexpr int F = 'F';
constexpr int O = 'O';
constexpr int P = 'P';
constexpr int R = 'R';
constexpr int T = 'T';
constexpr int F12 = 123;

// Windows' codes of the standard game controller's buttons, and the left stick's directions.
constexpr int PadA = 0xC3;
constexpr int PadB = 0xC4;
constexpr int PadX = 0xC5;
constexpr int PadY = 0xC6;
constexpr int PadRightShoulder = 0xC7;
constexpr int PadLeftShoulder = 0xC8;
constexpr int PadLeftTrigger = 0xC9;
constexpr int PadRightTrigger = 0xCA;
constexpr int PadUp = 0xCB;
constexpr int PadDown = 0xCC;
constexpr int PadLeft = 0xCD;
constexpr int PadRight = 0xCE;
constexpr int PadStart = 0xCF; // "menu"
constexpr int PadBack = 0xD0;  // "view"
constexpr int PadLeftStickButton = 0xD1;
constexpr int PadRightStickButton = 0xD2;
constexpr int PadStickUp = 0xD3;
constexpr int PadStickDown = 0xD4;
constexpr int PadStickRight = 0xD5;
constexpr int PadStickLeft = 0xD6;

constexpr int FirstPadKey = PadA;
constexpr int LastPadKey = PadStickLeft;

constexpr bool IsPadKey(int virtualKey) {
    return virtualKey >= FirstPadKey && virtualKey <= LastPadKey;
}

constexpr bool IsMouseButton(int virtualKey) {
    return virtualKey == LeftButton || virtualKey == RightButton || virtualKey == MiddleButton;
}

// Enter pressed or held with Alt switches between the whole screen and a window: that Enter
// belongs to the window, never to the game (name entry would end on it).
constexpr bool IsDisplayModeKey(int virtualKey, bool altHeld) {
    return virtualKey == Return && altHeld;
}

} // namespace vk
