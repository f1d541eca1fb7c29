/*
 * Turns a route's outcome into a JSON response and works out which client a request is charged to.
 * WithinLimit refuses through Refuse, and Refuse through Reply, so refusals share one shape. Both
 * clock functions read the system clock plus the settings' offset.
 */
#include "server/ApiAnswers.h"

#include "server/RequestParsing.h"

#include <chrono>

namespace scores {

void Reply(Response& response, int status, const nlohmann::json& body) {
    response.status = status;
    response.setContent(body.dump(), kJsonType);
}

void Refuse(Response& response, int status, const std::string& why) {
    Reply(response, status, nlohmann::json{{"error", why}});
}

std::string Client(const Request& request, const Settings& settings) {
    if (settings.trustForwardedFor) {
        // Every X-Forwarded-For line, in order: the last value is the one the service's own
        // proxy added, whatever lines the client sent before it.
        if (auto forwarded = LastForwardedAddress(request.header("X-Forwarded-For")))
            return ClientKey(*forwarded);
    }
    // Also reached when the header is trusted but yields no address: the peer's own address is the
    // key then.
    return ClientKey(request.clientAddress);
}

bool WithinLimit(RateLimiter& limiter, const std::string& client, const char* what,
                 Response& response, bool take) {
    std::chrono::seconds retryAfter{};
    const auto now = RateLimiter::Clock::now();
    if (take ? limiter.allow(client, now, retryAfter) : limiter.wouldAllow(client, now, retryAfter))
        return true;
    // The limiter filled retryAfter when it said no. Refuse replaces only the status, the body and
    // Content-Type, so this header survives it.
    response.setHeader("Retry-After", std::to_string(retryAfter.count()));
    Refuse(response, 429, std::string("too many ") + what + " from this address; try again later");
    return false;
}

int64_t SecondsSince1970(const Settings& settings) {
    // Whole seconds, the fraction dropped: 1999 ms gives 1.
    return MillisecondsSince1970(settings) / 1000;
}

int64_t MillisecondsSince1970(const Settings& settings) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch() + settings.clockOffset)
        .count();
}

} // namespace scores
