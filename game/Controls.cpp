// Playing without a mouse: keys and a game controller's buttons that stand for the mouse's
// buttons, P and Escape in a round. A press is latched as a click is; the stick and the arrow
// keys move the pointer itself (engine/PointerSteering.h), so aiming and edge scrolling work
// as with the mouse.
#include "shell/MainUnit.h"

namespace {
constexpr int32_t kLeftButton = 1;
constexpr int32_t kRightButton = 2;
} // namespace

void TAAForm::FormKeyDown(int Key) {
    // Outside a round, the presses wait for a screen that takes them (the controls page).
    if (FPhase != phPlaying) {
        TakeInputPress(Key);
        return;
    }
    // Enter ends name entry, Start or A the name picker: presses from before the round's first
    // frame of play, still queued as it opens, must not fire, pause or end it.
    if (FRoundStart == -1.0) return;
    switch (Key) {
    case vk::Control:
    case vk::Return:
    case vk::PadA:
    case vk::PadRightTrigger: GKScreen.MouseButton = kLeftButton; break;
    case vk::R:
    case vk::PadX:
    case vk::PadLeftTrigger: GKScreen.MouseButton = kRightButton; break;
    case vk::PadStart: TogglePause(); break;
    case vk::PadBack: FPhase = phAborted; break;
    default: break;
    }
}
