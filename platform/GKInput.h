#pragma once
// The keyboard: immediate key state by Windows virtual-key code, no queue.
#include "platform/Backend.h"

class TGKInput {
public:
    explicit TGKInput(platform::Backend& backend) : FBackend(backend) {}

    // Makes the keyboard readable. Before it, IsKeyDown answers False.
    void Acquire() { FAcquired = true; }
    bool Acquired() const { return FAcquired; }

    // True while the key is held at the moment of the call. Refreshes the key state first
    // and leaves typed characters queued for later handling.
    bool IsKeyDown(int virtualKey);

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
constexpr int F12 = 123;
} // namespace vk
