#pragma once
// What the online score table answered for a round: the game shows it on the high score screen.
#include <cstdint>
#include <string>

namespace online {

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

} // namespace online
