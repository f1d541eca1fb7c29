#pragma once
// Requests per client (ClientKey: an address, an IPv6 /64): a bucket of tokens for each client,
// holding at most `burst` and refilled evenly at `perMinute`; a request takes one, and with
// none left it is refused (429). A request that cost more than one is charged the rest after
// it, and the bucket may go below zero: the client then waits longer. Clients whose bucket has
// filled up again are forgotten, so the map stays as small as the set of clients actually
// sending.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace scores {

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    // A burst of 0: no limit.
    RateLimiter(double burst, double perMinute) : FBurst(burst), FPerMinute(perMinute) {}

    // Whether `client` may go on now, taking one token; if not, `retryAfter` is the wait until
    // it may.
    bool allow(const std::string& client, Clock::time_point now, std::chrono::seconds& retryAfter);
    // The same without taking the token: for tries that cost only when they fail (charge()).
    bool wouldAllow(const std::string& client, Clock::time_point now,
                    std::chrono::seconds& retryAfter);
    // Takes `tokens` more from the client's bucket, below zero if need be.
    void charge(const std::string& client, double tokens, Clock::time_point now);

  private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };
    // The client's bucket, refilled up to now.
    Bucket& bucket(const std::string& client, Clock::time_point now);
    // Whether the bucket holds a token; if not, `retryAfter` is the wait until it does.
    bool holdsToken(const Bucket& b, std::chrono::seconds& retryAfter) const;
    void forgetFullBuckets(Clock::time_point now);

    double FBurst;
    double FPerMinute;
    std::mutex FLock;
    std::unordered_map<std::string, Bucket> FBuckets;
    size_t FCallsSincePruning = 0;
};

} // namespace scores
