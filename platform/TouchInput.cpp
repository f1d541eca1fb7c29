#include "platform/TouchInput.h"

#include "engine/GKInput.h"
#include "platform/PointerMapping.h"

#include <algorithm>

namespace platform {

engine::MouseButtonCode TouchInput::fingerDown(int64_t finger, TPoint at, uint32_t nowMs) {
    FTouched = true;
    FLastDownMs = nowMs;
    const bool first = FFingers.empty();
    FFingers.push_back(finger);
    if (!first) return engine::MouseButtonCode::Right;
    FPointer = at;
    return engine::MouseButtonCode::Left;
}

void TouchInput::fingerMoved(int64_t finger, TPoint at) {
    if (!FFingers.empty() && FFingers.front() == finger) FPointer = at;
}

void TouchInput::fingerUp(int64_t finger) {
    std::erase(FFingers, finger);
    if (FFingers.empty()) FPointer = OutsideScrollBands(FPointer);
}

bool TouchInput::holdsKey(int virtualKey, uint32_t nowMs) const {
    if (virtualKey != vk::Space && virtualKey != vk::Return && virtualKey != vk::LeftButton)
        return false;
    return !FFingers.empty() || (FTouched && nowMs - FLastDownMs < kShortestPressMs);
}

} // namespace platform
