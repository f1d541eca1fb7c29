#pragma once
// Submissions per address: a bucket of `perMinute` tokens for each address, refilled evenly
// over a minute; a submission takes one, and with none left it is refused (429). Addresses
// whose bucket has filled up again are forgotten, so the map stays as small as the set of
// addresses actually sending.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace scores {

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    // 0 per minute: no limit.
    explicit RateLimiter(int perMinute) : FPerMinute(perMinute) {}

    // Whether `address` may submit now; if not, `retryAfter` is the wait until it may.
    bool allow(const std::string& address, Clock::time_point now, std::chrono::seconds& retryAfter);

  private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };
    void forgetFullBuckets(Clock::time_point now);

    int FPerMinute;
    std::mutex FLock;
    std::unordered_map<std::string, Bucket> FBuckets;
    size_t FCallsSincePruning = 0;
};

} // namespace scores
