#pragma once
// Game controllers as the game sees them: keys under Windows' gamepad virtual-key codes. Every
// button is a key of its own, held while the button is, and its presses reach the game as
// KeyDown events (the round fires, reloads, pauses and ends with them, game/Controls.cpp). So
// that the screens which wait for Space or Escape held go on with the pad too, A also counts
// as Space held, and B or Back as Escape held. The left stick steers the pointer
// (platform/PointerSteering.h) and, pushed far, holds its direction's key (the name picker).
#include "platform/Backend.h"
#include "platform/StickResponse.h"

#include <bitset>

namespace platform {

// Windows' virtual-key codes of the standard pad's buttons.
enum PadKey : int {
    kPadA = 0xC3,
    kPadB = 0xC4,
    kPadX = 0xC5,
    kPadY = 0xC6,
    kPadRightShoulder = 0xC7,
    kPadLeftShoulder = 0xC8,
    kPadLeftTrigger = 0xC9,
    kPadRightTrigger = 0xCA,
    kPadDpadUp = 0xCB,
    kPadDpadDown = 0xCC,
    kPadDpadLeft = 0xCD,
    kPadDpadRight = 0xCE,
    kPadStart = 0xCF, // "menu"
    kPadBack = 0xD0,  // "view"
    kPadLeftStickUp = 0xD3,
    kPadLeftStickDown = 0xD4,
    kPadLeftStickRight = 0xD5,
    kPadLeftStickLeft = 0xD6,
};
constexpr int kFirstPadKey = kPadA;
constexpr int kLastPadKey = kPadLeftStickLeft;

constexpr bool IsPadKey(int virtualKey) {
    return virtualKey >= kFirstPadKey && virtualKey <= kLastPadKey;
}

// Every pad plugged in, taken together: any of them plays.
struct PadState {
    Deflection leftStick;
    std::bitset<kLastPadKey - kFirstPadKey + 1> buttons; // by PadKey - kFirstPadKey

    bool button(int padKey) const { return IsPadKey(padKey) && buttons[padKey - kFirstPadKey]; }
    void setButton(int padKey, bool down) {
        if (IsPadKey(padKey)) buttons[padKey - kFirstPadKey] = down;
    }
    bool idle() const { return buttons.none() && leftStick == Deflection{}; }
};

// A stick pushed this far counts as its direction's key held (the name picker's steps).
constexpr double kStickKeyDeflection = 0.5;

// Whether the pads hold the key with this virtual-key code down.
bool PadHoldsKey(const PadState& pads, int virtualKey);

} // namespace platform
