#include "server/RateLimiter.h"

#include <cmath>

namespace scores {
namespace {

// Look for full buckets to forget after this many calls.
constexpr size_t kCallsBetweenPruning = 1024;

double TokensNow(double tokens, RateLimiter::Clock::duration elapsed, double burst,
                 double perMinute) {
    const double minutes = std::chrono::duration<double>(elapsed).count() / 60.0;
    return std::min(burst, tokens + minutes * perMinute);
}

} // namespace

RateLimiter::Bucket& RateLimiter::bucket(const std::string& client, Clock::time_point now) {
    if (++FCallsSincePruning >= kCallsBetweenPruning) forgetFullBuckets(now);
    Bucket& b = FBuckets.try_emplace(client, Bucket{FBurst, now}).first->second;
    b.tokens = TokensNow(b.tokens, now - b.updated, FBurst, FPerMinute);
    b.updated = now;
    return b;
}

bool RateLimiter::holdsToken(const Bucket& b, std::chrono::seconds& retryAfter) const {
    if (b.tokens >= 1.0) return true;
    const double secondsToOne = (1.0 - b.tokens) * 60.0 / FPerMinute;
    retryAfter = std::chrono::seconds(static_cast<int64_t>(std::ceil(secondsToOne)));
    return false;
}

bool RateLimiter::allow(const std::string& client, Clock::time_point now,
                        std::chrono::seconds& retryAfter) {
    if (FBurst <= 0) return true;
    std::lock_guard lock(FLock);
    Bucket& b = bucket(client, now);
    if (!holdsToken(b, retryAfter)) return false;
    b.tokens -= 1.0;
    return true;
}

bool RateLimiter::wouldAllow(const std::string& client, Clock::time_point now,
                             std::chrono::seconds& retryAfter) {
    if (FBurst <= 0) return true;
    std::lock_guard lock(FLock);
    return holdsToken(bucket(client, now), retryAfter);
}

void RateLimiter::charge(const std::string& client, double tokens, Clock::time_point now) {
    if (FBurst <= 0 || tokens <= 0) return;
    std::lock_guard lock(FLock);
    bucket(client, now).tokens -= tokens;
}

void RateLimiter::forgetFullBuckets(Clock::time_point now) {
    FCallsSincePruning = 0;
    for (auto it = FBuckets.begin(); it != FBuckets.end();) {
        if (TokensNow(it->second.tokens, now - it->second.updated, FBurst, FPerMinute) >= FBurst)
            it = FBuckets.erase(it);
        else
            ++it;
    }
}

} // namespace scores
