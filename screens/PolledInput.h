#pragma once
// Presses and held directions as the screens that poll keys see them, one look per pass of
// their loops (one displayed frame).
namespace polled_input {

// A direction held steps once, then again after a pause, then steadily; counted in passes.
constexpr int kRepeatDelayPasses = 18;
constexpr int kRepeatEveryPasses = 5;

// The presses of one control as they are polled: each counts once, and a control already held
// when the screen opened (a button that went on from the screen before) counts only after its
// release.
class Press {
  public:
    bool Pressed(bool held) {
        const bool pressed = held && FReleased;
        FReleased = !held;
        return pressed;
    }

  private:
    bool FReleased = false;
};

// A direction: a step when it is pressed, and repeated steps while it stays held.
class Direction {
  public:
    bool Step(bool held) {
        if (!held) {
            FHeldPasses = 0;
            FReleased = true;
            return false;
        }
        if (!FReleased) return false;
        const int passes = FHeldPasses++;
        return passes == 0 || (passes >= kRepeatDelayPasses &&
                               (passes - kRepeatDelayPasses) % kRepeatEveryPasses == 0);
    }

  private:
    int FHeldPasses = 0;
    bool FReleased = false;
};

} // namespace polled_input
