#pragma once
// What the API's routes share: answers in JSON and refusals, the client a request counts
// against, the rate limits' check, and the service's clock.
#include "server/Http.h"
#include "server/RateLimiter.h"
#include "server/Settings.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace scores {

inline constexpr char kJsonType[] = "application/json";

void Reply(Response& response, int status, const nlohmann::json& body);
// An answer of {"error": why}.
void Refuse(Response& response, int status, const std::string& why);

// Who sent the request, as the limits count clients.
std::string Client(const Request& request, const Settings& settings);

// Whether the client may go on; if not, the answer says when it may. The request takes a token
// of the client's bucket, or with `take` false only looks (the caller charges a try that fails).
bool WithinLimit(RateLimiter& limiter, const std::string& client, const char* what,
                 Response& response, bool take = true);

// The service's clock: the system's, set off by the hidden --clock-offset of tests.
int64_t SecondsSince1970(const Settings& settings);
int64_t MillisecondsSince1970(const Settings& settings);

} // namespace scores
