#pragma once
// Latencies of the load test's requests, kept from any thread, and their percentiles.
#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

namespace scores_testing {

class Latencies {
  public:
    using Clock = std::chrono::steady_clock;

    void add(Clock::duration elapsed) {
        std::lock_guard guard(FLock);
        FMilliseconds.push_back(std::chrono::duration<double, std::milli>(elapsed).count());
    }
    size_t count() {
        std::lock_guard guard(FLock);
        return FMilliseconds.size();
    }
    // The p-th percentile in milliseconds (100: the slowest); 0 when there is none.
    double percentile(double p) {
        std::lock_guard guard(FLock);
        if (FMilliseconds.empty()) return 0;
        std::sort(FMilliseconds.begin(), FMilliseconds.end());
        const size_t index = std::min(FMilliseconds.size() - 1,
                                      static_cast<size_t>(p / 100.0 * FMilliseconds.size()));
        return FMilliseconds[index];
    }

  private:
    std::mutex FLock;
    std::vector<double> FMilliseconds;
};

} // namespace scores_testing
