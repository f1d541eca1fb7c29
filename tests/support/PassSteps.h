#pragma once
// A screen driven pass by pass on the headless backend: each step is what the player does after
// a pass's picture is shown, before the screen looks at the keys, the mouse and the pointer.
#include "engine/HeadlessBackend.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace testing_support {

using Step = std::function<void(engine::HeadlessBackend&)>;
using Steps = std::vector<Step>;

inline Steps Idle(int passes = 1) {
    return Steps(passes, [](engine::HeadlessBackend&) {});
}

// A key held for one pass, let go before the next one looks.
inline Steps Tap(int key) {
    return {[key](engine::HeadlessBackend& b) { b.holdKeyAt(b.virtualMs(), key, 10); },
            [](engine::HeadlessBackend&) {}};
}

inline Steps Then(std::initializer_list<Steps> parts) {
    Steps all;
    for (const Steps& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace testing_support
