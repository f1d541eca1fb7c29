#pragma once
// Which of a browser's animation frames start the game's next frame. The browser calls back once
// per display refresh, 60, 120, 144 or more times a second; the game runs at 60. The slots form
// a fixed 60 Hz grid, so a 144 Hz display still gives exactly 60 frames a second (five frames in
// every twelve refreshes, 3, 2, 3, 2 and 2 refreshes apart) and a 60 Hz display gives every
// refresh.
namespace platform {

class AnimationFrameSlots {
  public:
    static constexpr double kSlotMs = 1000.0 / 60.0;
    // Refresh times wobble a little around the slot boundaries they belong to.
    static constexpr double kToleranceMs = 1.0;

    // Whether the game's next frame starts at the animation frame of this time (milliseconds).
    bool due(double timeMs);

  private:
    double FNextSlot = -1.0;
};

} // namespace platform
