/*
 * Turns the held state of the viewer's keys into two lasting switches, fast-forward and pause, and
 * at most one request per poll, which SkipTarget maps to a frame number.
 */
#include "recording/ReplayControls.h"

#include "engine/VirtualKeys.h"

namespace recording {

ReplayControls::Ask ReplayControls::poll(engine::Backend& window) {
    const auto held = [&window](int first, int second) {
        return window.isKeyDown(first) || window.isKeyDown(second);
    };
    if (FFastKey.Pressed(window.isKeyDown(vk::F))) FFast = !FFast;
    if (FPauseKey.Pressed(held(vk::Space, vk::PadStart))) FPaused = !FPaused;
    // All three are read before any return, so that no Press misses a poll; Leave wins over back,
    // and back over forward.
    const bool leave =
        FLeaveKey.Pressed(window.isKeyDown(vk::Escape) || held(vk::PadB, vk::PadBack));
    const bool back = FBackKey.Pressed(held(vk::Left, vk::PadLeftShoulder));
    const bool forward = FForwardKey.Pressed(held(vk::Right, vk::PadRightShoulder));
    if (leave) return Ask::Leave;
    if (back) return Ask::SkipBack;
    if (forward) return Ask::SkipForward;
    return Ask::None;
}

uint64_t SkipTarget(uint64_t frame, ReplayControls::Ask ask) {
    if (ask == ReplayControls::Ask::SkipForward) return frame + kSkipFrames;
    // The subtraction is unsigned, hence the test: frame 601 lands on 1, frame 250 on 0.
    if (ask == ReplayControls::Ask::SkipBack) return frame > kSkipFrames ? frame - kSkipFrames : 0;
    return frame;
}

} // namespace recording
