#pragma once
// What the online score table answered for a round: the game shows it on the high score screen.
#include <cstdint>
#include <string>

namespace online {

struct ScoreAnswer {
    enum class Outcome {
        OnTheTable,    // verified and stored (or stored before): rank and score
        Refused,       // the service will never take this recording: reason
        OtherVersion,  // refused: the service plays another version of the game (reason names it)
        Busy,          // try again later (rate limit, full queue)
        Unreachable,   // no answer: reason; tried again later
        NotUnderstood, // an answer that is not the API's (a web server's page, a broken service):
                       // reason; tried again later
        NoTicket,      // played without the service's ticket: kept, never sent
    };
    Outcome outcome = Outcome::Unreachable;
    int32_t rank = 0;
    int32_t score = 0;
    std::string reason;

    // Whether the round stays listed to go with the next round.
    bool later() const {
        return outcome == Outcome::Busy || outcome == Outcome::Unreachable ||
               outcome == Outcome::NotUnderstood;
    }
};

} // namespace online
