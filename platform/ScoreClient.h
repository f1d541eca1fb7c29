#pragma once
// Sends a recorded round to an online score table (the zandrel-scores service, docs/scores-api.md)
// and says what it answered. The desktop build talks HTTP through libcurl where it has it; a
// build without (Windows, the browser, whose page does this itself) has no client.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct ScoreAnswer {
    enum class Outcome {
        OnTheTable,  // verified and stored (or stored before): rank and score
        Refused,     // the service will never take this recording: reason
        Busy,        // try again later (rate limit, full queue)
        Unreachable, // no answer, or not one of the service's: reason
    };
    Outcome outcome = Outcome::Unreachable;
    int32_t rank = 0;
    int32_t score = 0;
    std::string reason;
};

class ScoreClient {
  public:
    virtual ~ScoreClient() = default;
    // Blocks until the service answers or the client's time is up (a few seconds).
    virtual ScoreAnswer submit(const std::vector<uint8_t>& recording) = 0;
};

struct ScoreClientTimeouts {
    long connectMs = 3000;
    long wholeMs = 5000;
};

// A client for the service at `address` (http:// or https://, the API under it), or null where
// this build has none.
std::unique_ptr<ScoreClient> MakeScoreClient(const std::string& address,
                                             ScoreClientTimeouts timeouts = {});

} // namespace platform
