#pragma once
// Keeps presents at no more than 60 per second without spinning. Vsync is not proof of
// pacing: some drivers claim it and return every 16 ms, and under Xvfb presents return at
// once. After each present the pacer sleeps the rest of the 60 Hz slot; when presents already
// arrive at about the slot length (real vsync on a 60 Hz display) it sleeps nothing, so it
// never pushes a frame past a vertical blank.
#include <functional>

namespace platform {

class FramePacer {
public:
    static constexpr double kSlotSeconds = 1.0 / 60.0;
    // Presents that arrive no more than this early are taken as paced by the display.
    static constexpr double kToleranceSeconds = 0.00025;

    FramePacer(std::function<double()> nowSeconds, std::function<void(double)> sleepSeconds)
        : FNow(std::move(nowSeconds)), FSleep(std::move(sleepSeconds)) {}

    // Called right after a present.
    void afterPresent();

private:
    std::function<double()> FNow;
    std::function<void(double)> FSleep;
    double FLastMark = -1.0;
};

} // namespace platform
