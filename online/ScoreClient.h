#pragma once
// Sends a recorded round to an online score table (the zandrel-scores service, docs/scores-api.md)
// and says what it answered. The desktop build talks HTTP through libcurl where it has it; a
// build without (Windows, the browser, whose page does this itself) has no client.
#include "online/ScoreAnswer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace online {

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

} // namespace online
