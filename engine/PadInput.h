#pragma once
// Game controllers as the game sees them: keys under Windows' gamepad virtual-key codes. Every
// button is a key of its own, held while the button is, and its presses reach the game as
// KeyDown events; what they do is the player's controls' (engine/Controls.h). The left stick
// steers the pointer (engine/PointerSteering.h) and, pushed far, holds its direction's key
// (the name picker).
#include "engine/Backend.h"
#include "engine/StickResponse.h"
#include "engine/VirtualKeys.h"

#include <bitset>

namespace engine {

// Every pad plugged in, taken together: any of them plays.
struct PadState {
    Deflection leftStick;
    std::bitset<vk::LastPadKey - vk::FirstPadKey + 1>
        buttons; // by virtual-key code - vk::FirstPadKey

    bool button(int padKey) const {
        return vk::IsPadKey(padKey) && buttons[padKey - vk::FirstPadKey];
    }
    void setButton(int padKey, bool down) {
        if (vk::IsPadKey(padKey)) buttons[padKey - vk::FirstPadKey] = down;
    }
    bool idle() const { return buttons.none() && leftStick == Deflection{}; }
};

// A stick pushed this far counts as its direction's key held (the name picker's steps).
constexpr double kStickKeyDeflection = 0.5;

// Whether the pads hold the key with this virtual-key code down.
bool PadHoldsKey(const PadState& pads, int virtualKey);

} // namespace engine
