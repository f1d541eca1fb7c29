#pragma once
// The keyboard: immediate key state by Windows virtual-key code, no queue.
#include "engine/Backend.h"
#include "engine/VirtualKeys.h"

class TGKInput {
  public:
    explicit TGKInput(engine::Backend& backend) : FBackend(backend) {}

    // Makes the keyboard readable. Before it, IsKeyDown answers False.
    void Acquire() { FAcquired = true; }

    // True while the key is held at the moment of the call. Refreshes the key state first
    // and leaves typed characters queued for later handling.
    bool IsKeyDown(int virtualKey);
    // True while any key or button is held: a key, the mouse's left button or a finger, a game
    // controller's button or stick. The same refresh first.
    bool AnyKeyDown();
    // A short vibration of the game controllers that can.
    void Vibrate(uint32_t milliseconds) { FBackend.vibrate(milliseconds); }
    bool PadConnected() { return FBackend.padConnected(); }
    // How fast the stick and the arrow keys move the pointer (engine/StickResponse.h).
    void SetAimSpeed(int step) { FBackend.setAimSpeed(step); }
    // The player's controls, and whether a round is in play, whose presses they map
    // (engine/ControlMapping.h).
    void SetControls(const engine::Controls& controls) { FBackend.setControls(controls); }
    void SetRoundInPlay(bool inPlay) { FBackend.setRoundInPlay(inPlay); }
    // Whether the game takes typed text (name entry), for machines that show a keyboard then.
    void SetTextEntry(bool on) { FBackend.setTextEntry(on); }

  private:
    engine::Backend& FBackend;
    bool FAcquired = false;
};

namespace engine {
// Whether the backend holds any key of the virtual-key codes (engine/VirtualKeys.h), as it last
// pumped its events.
bool AnyKeyHeld(Backend& backend);
} // namespace engine
