#include "platform/FramePacer.h"

namespace platform {

void FramePacer::afterPresent() {
    const double now = FNow();
    if (FLastMark < 0.0) {
        FLastMark = now;
        return;
    }
    const double target = FLastMark + kSlotSeconds;
    if (now < target - kToleranceSeconds) {
        FSleep(target - now);
        FLastMark = target;
    } else {
        // On time or late (a long frame): start the next slot from here, never catch up.
        FLastMark = now;
    }
}

} // namespace platform
