#pragma once
// The keys of whoever watches a recorded round, looked at once a frame in the window: F turns
// four times as fast on and off, Space (or a controller's Start) pauses and goes on, the arrow
// keys Left and Right (or the shoulder buttons) skip 10 seconds back and forth, Escape (or B,
// Back) leaves. A key counts when it goes down; one already held as the replay starts counts
// after it has been let go.
#include "engine/Backend.h"
#include "screens/PolledInput.h"

#include <cstdint>

namespace recording {

inline constexpr int kFastForward = 4;
// A skip: 10 seconds of frames.
inline constexpr uint64_t kSkipFrames = 600;

class ReplayControls {
  public:
    enum class Ask { None, SkipBack, SkipForward, Leave };

    // Looks at the window's keys once (it has pumped its events); turns fast-forward and the
    // pause on and off, and says what else the viewer asked.
    Ask poll(engine::Backend& window);

    int speed() const { return FFast ? kFastForward : 1; }
    bool paused() const { return FPaused; }

  private:
    bool FFast = false;
    bool FPaused = false;
    polled_input::Press FFastKey, FPauseKey, FBackKey, FForwardKey, FLeaveKey;
};

// The frame a skip lands on from `frame`, never before the round's first.
uint64_t SkipTarget(uint64_t frame, ReplayControls::Ask ask);

} // namespace recording
