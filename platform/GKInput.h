#pragma once
// The keyboard: immediate key state by Windows virtual-key code, no queue.
#include "platform/Backend.h"
#include "platform/PadInput.h"
#include "platform/VirtualKeys.h"

class TGKInput {
public:
    explicit TGKInput(platform::Backend& backend) : FBackend(backend) {}

    // Makes the keyboard readable. Before it, IsKeyDown answers False.
    void Acquire() { FAcquired = true; }
    bool Acquired() const { return FAcquired; }

    // True while the key is held at the moment of the call. Refreshes the key state first
    // and leaves typed characters queued for later handling.
    bool IsKeyDown(int virtualKey);
    // A short vibration of the game controllers that can.
    void Vibrate(uint32_t milliseconds) { FBackend.vibrate(milliseconds); }

private:
    platform::Backend& FBackend;
    bool FAcquired = false;
};

// Windows virtual-key codes the game polls.
namespace vk {
constexpr int Back = 8;
constexpr int Return = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Control = platform::kVirtualKeyControl;
constexpr int R = platform::kVirtualKeyR;
constexpr int F12 = 123;
// A game controller's buttons and the left stick's directions (platform/PadInput.h).
constexpr int PadA = platform::kPadA;
constexpr int PadB = platform::kPadB;
constexpr int PadX = platform::kPadX;
constexpr int PadLeftTrigger = platform::kPadLeftTrigger;
constexpr int PadRightTrigger = platform::kPadRightTrigger;
constexpr int PadStart = platform::kPadStart;
constexpr int PadBack = platform::kPadBack;
constexpr int PadUp = platform::kPadDpadUp;
constexpr int PadDown = platform::kPadDpadDown;
constexpr int PadLeft = platform::kPadDpadLeft;
constexpr int PadRight = platform::kPadDpadRight;
constexpr int PadStickUp = platform::kPadLeftStickUp;
constexpr int PadStickDown = platform::kPadLeftStickDown;
constexpr int PadStickLeft = platform::kPadLeftStickLeft;
constexpr int PadStickRight = platform::kPadLeftStickRight;
} // namespace vk
