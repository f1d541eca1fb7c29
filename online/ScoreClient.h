#pragma once
// The game's client of an online score table (the zandrel-scores service,
// docs/scores-api.md): asks for a round's ticket, sends a recorded round, and says what the
// service answered; reads the tables' pages and an entry's recording. The Linux desktop build talks
// HTTP through libcurl, the Windows build through WinHTTP; a build without either (the browser,
// whose page does this itself) has none.
#include "engine/OnlineTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace online {

class ScoreClient {
  public:
    virtual ~ScoreClient() = default;
    // Each blocks until the service answers or the client's time is up (a few seconds).
    virtual engine::ScoreAnswer submit(const std::vector<uint8_t>& recording) = 0;
    // A ticket for the next round (`daily`: today's round), or nothing with `why` set.
    virtual std::optional<engine::Ticket> ticket(bool daily, std::string& why) = 0;
    // Whether `name` (Windows-1252) has played today's round (Played, with its `standing`),
    // has not, or the service did not say (Failed).
    virtual engine::StandingRequest::State standing(const std::string& name,
                                                    engine::DayStanding& standing) = 0;
    // The day today's round is of on the service ("2026-12-16"), or nothing with `why` set.
    virtual std::optional<std::string> today(std::string& why) = 0;
    // `count` entries of a table from rank `offset + 1` on; `period` names today's table's day
    // or the week's ("2026-W51"). Nothing, with the problem, when none came.
    virtual std::optional<engine::TablePage> page(engine::TableKind kind, const std::string& period,
                                                  int64_t offset, int count,
                                                  engine::TableProblem& problem) = 0;
    // An entry's recording as the service keeps it, or nothing with the problem.
    virtual std::optional<std::vector<uint8_t>> recording(int64_t id,
                                                          engine::TableProblem& problem) = 0;
};

struct ScoreClientTimeouts {
    long connectMs = 3000;
    long wholeMs = 5000;
};

// A client for the service at `address` (http:// or https://, the API under it), or null where
// this build has none.
std::unique_ptr<ScoreClient> MakeScoreClient(const std::string& address,
                                             ScoreClientTimeouts timeouts = {});

} // namespace online
