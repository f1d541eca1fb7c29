#pragma once
// Name entry on the headless backend, driven from its passes: Script[k] runs right after the
// flip of pass k + 1, before that pass reads typed characters and keys; once the script is used
// up, Enter is held.
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class NameScreen : public ::testing::Test {
  protected:
    // The picture screen's presents before the first pass of the loop: erase and flip, the
    // picture's palette, black, flip, 51 fade steps. The closing fade-out adds 51.
    static constexpr uint64_t kScreenPresents = 55;
    static constexpr uint64_t kFadeOutPresents = 51;

    void Run(const std::vector<std::function<void()>>& script) {
        const uint64_t base = world.backend.presentCount();
        const double sleptBefore = static_cast<double>(world.backend.totalSleptMs());
        world.backend.onPresent = [&](const engine::HeadlessBackend::PresentedFrame& frame) {
            const uint64_t n = world.backend.presentCount() - base;
            if (n <= kScreenPresents) return;
            const size_t pass = n - kScreenPresents;
            if (pass <= script.size()) {
                passFrames.push_back(frame.pixels);
                script[pass - 1]();
            } else {
                world.backend.setKey(13, true);
            }
        };
        form.EnterName();
        world.backend.onPresent = nullptr;
        passes = world.backend.presentCount() - base - kScreenPresents - kFadeOutPresents;
        sleptMs = static_cast<double>(world.backend.totalSleptMs()) - sleptBefore;
    }

    GameWorld world{true, 4};
    TAAForm& form = *world.form;
    std::vector<std::vector<uint8_t>> passFrames; // with the fade-out's first ones after them
    uint64_t passes = 0;
    double sleptMs = 0;
};

} // namespace testing_support
