#pragma once
// The player's controls applied to a machine's answers, above the seam. While a round is in
// play, every press becomes the round's own: a press of a key bound to fire reaches the game as
// a fire press (itself where it is one of the game's fire presses, the left button's click
// otherwise), reload as the right button's, pause as P typed (or Start), abandon as Escape typed
// (or Back); presses bound to nothing of the round, and typed characters, do not reach it. The
// round's questions are answered from the keys bound to them: F12 held is end round held, the
// left button held is fire held. So a recording made above the mapping holds what the game was
// answered, which the game replays as ever, without the mapping. Outside a round everything
// passes: the screens there look at the player's inputs themselves (shell/MainUnit.h).
#include "engine/Controls.h"
#include "engine/ForwardingBackend.h"

namespace engine {

class ControlMapping : public ForwardingBackend {
  public:
    explicit ControlMapping(Backend& machine) : ForwardingBackend(machine) {}

    // Kept, and passed on to the machine, which steers with them.
    void setControls(const Controls& controls) override;
    void setRoundInPlay(bool inPlay) override { FInRound = inPlay; }

    bool pollEvent(Event& event) override;
    bool isKeyDown(int virtualKey) override;

  private:
    bool held(Action action);

    Controls FControls = DefaultControls();
    bool FInRound = false;
};

} // namespace engine
