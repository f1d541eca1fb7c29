#include "platform/AnimationFrameSlots.h"

namespace platform {

bool AnimationFrameSlots::due(double timeMs) {
    // The first frame, or one after a long pause (a hidden page gets no animation frames, a
    // long frame overruns): the grid starts again here instead of catching up with a burst.
    if (FNextSlot < 0.0 || timeMs - FNextSlot >= kSlotMs) {
        FNextSlot = timeMs + kSlotMs;
        return true;
    }
    if (timeMs + kToleranceMs < FNextSlot) return false;
    FNextSlot += kSlotMs;
    return true;
}

} // namespace platform
