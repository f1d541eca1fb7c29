#pragma once
// The HTTP API (docs/scores-api.md): tickets and the daily round, submitting a round played on a
// ticket, reading the table and a day's table, fetching an entry's recording, the health check,
// the admin's removal of an entry, and CORS for the origins the service is told to allow.
#include "server/AdminToken.h"
#include "server/RateLimiter.h"
#include "server/ScoreStore.h"
#include "server/Settings.h"
#include "server/TableCache.h"
#include "server/Tickets.h"
#include "server/VerificationPool.h"

#include <httplib.h>

#include <optional>

namespace scores {

// Larger bodies are refused (413) from their Content-Length, before they are read: a round's
// recording takes a few kilobytes.
inline constexpr size_t kLargestSubmission = 64 * 1024;
// What a client turned away because the queue is full is told to wait, in seconds.
inline constexpr int kBusyRetryAfter = 5;

struct ServiceParts {
    ScoreStore& store;
    VerificationPool& pool;
    RateLimiter& limiter; // submissions
    TableCache& tableCache;
    const Settings& settings;
    std::optional<AdminToken> adminToken; // no admin route without one
    const TicketOffice& tickets;
    RateLimiter& ticketLimiter; // tickets, at the same rate as submissions
};

// Adds the API's routes and handlers to `server`; `parts` must outlive it.
void AddRoutes(httplib::Server& server, ServiceParts& parts);

} // namespace scores
