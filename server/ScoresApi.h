#pragma once
// The HTTP API (docs/scores-api.md): tickets and the daily round, submitting a round played on a
// ticket, reading the table and a day's table, fetching an entry's recording, the health check,
// the admin's removal of an entry, CORS for the origins the service is told to allow, and the
// page's files (--web). The route table and the small routes are in ScoresApi.cpp; a round's
// submission in Submission.cpp, the page's files in StaticFiles.cpp.
#include "server/AdminToken.h"
#include "server/HealthCheck.h"
#include "server/HttpServer.h"
#include "server/RateLimiter.h"
#include "server/ScoreStore.h"
#include "server/Settings.h"
#include "server/TableCache.h"
#include "server/Tickets.h"
#include "server/VerificationPool.h"

#include <optional>
#include <string>

namespace scores {

// Larger bodies are refused (413) from their Content-Length, before they are read: a round's
// recording takes a few kilobytes.
inline constexpr size_t kLargestSubmission = 64 * 1024;
// What a client turned away because the queue is full is told to wait, in seconds.
inline constexpr int kBusyRetryAfter = 5;

struct ServiceParts {
    ScoreStore& store;
    VerificationPool& pool;
    RateLimiter& submissions;  // rounds sent, charged by their replay's CPU
    RateLimiter& tickets;      // tickets issued, at the rate of rounds sent
    RateLimiter& reads;        // table pages and recordings fetched
    RateLimiter& adminGuesses; // wrong admin tokens presented
    TableCache& tableCache;
    const Settings& settings;
    std::optional<AdminToken> adminToken; // no admin route without one
    const TicketOffice& ticketOffice;
    HealthCheck health{};
};

// The routes (the table in ScoresApi.cpp) and what every answer carries; `parts` must outlive
// it.
class ScoresApi final : public HttpService {
  public:
    explicit ScoresApi(ServiceParts& parts) : FParts(parts) {}
    void answer(Request& request, Response& response) override;
    bool answerAtOnce(Request& request, Response& response) override;
    void refuse(const Request& request, int status, const std::string& why,
                Response& response) override;

  private:
    ServiceParts& FParts;
};

} // namespace scores
