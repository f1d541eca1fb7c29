#pragma once
// The cost of the game's recent frames in milliseconds, for the page's performance figures:
// from the moment the game resumed after presenting a frame until the next page was composed
// and converted.
#include <array>
#include <cstddef>
#include <string>

namespace platform {

class FrameCosts {
  public:
    void resumed(double nowMs) { FResumedMs = nowMs; }
    void converted(double nowMs);
    void reset() { FCount = 0; }
    // {"frames":N,"meanMs":...,"medianMs":...,"p95Ms":...} over the frames kept.
    std::string report() const;

  private:
    std::array<double, 4096> FCosts{};
    size_t FCount = 0;
    double FResumedMs = -1;
};

} // namespace platform
