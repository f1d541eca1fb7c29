#include "server/RateLimiter.h"

#include <cmath>

namespace scores {
namespace {

// Look for full buckets to forget after this many calls.
constexpr size_t kCallsBetweenPruning = 1024;

double TokensNow(double tokens, RateLimiter::Clock::duration elapsed, int perMinute) {
    const double minutes = std::chrono::duration<double>(elapsed).count() / 60.0;
    return std::min<double>(perMinute, tokens + minutes * perMinute);
}

} // namespace

bool RateLimiter::allow(const std::string& address, Clock::time_point now,
                        std::chrono::seconds& retryAfter) {
    if (FPerMinute <= 0) return true;
    std::lock_guard lock(FLock);
    if (++FCallsSincePruning >= kCallsBetweenPruning) forgetFullBuckets(now);
    auto [bucket, created] = FBuckets.try_emplace(address, Bucket{double(FPerMinute), now});
    Bucket& b = bucket->second;
    b.tokens = TokensNow(b.tokens, now - b.updated, FPerMinute);
    b.updated = now;
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return true;
    }
    const double secondsToOne = (1.0 - b.tokens) * 60.0 / FPerMinute;
    retryAfter = std::chrono::seconds(static_cast<int64_t>(std::ceil(secondsToOne)));
    return false;
}

void RateLimiter::forgetFullBuckets(Clock::time_point now) {
    FCallsSincePruning = 0;
    for (auto it = FBuckets.begin(); it != FBuckets.end();) {
        if (TokensNow(it->second.tokens, now - it->second.updated, FPerMinute) >= FPerMinute)
            it = FBuckets.erase(it);
        else
            ++it;
    }
}

} // namespace scores
