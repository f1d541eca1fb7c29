#pragma once
// What the game and an online score table say to each other, whoever carries it: a ticket
// before a round and the table's answer after it (docs/scores-api.md). The game asks and shows;
// the score service's client (online/) and the page around the game (platform/web/) deal them.
//
// A ticket, asked for before a round, deals the seed the round is played on and goes into the
// round's recording, which the table then takes once. The game asks as name entry opens and
// waits for it at most until the round begins, and never longer than kLongestTicketWaitMs after
// asking; a round without one is played, kept and not sent.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

inline constexpr uint32_t kLongestTicketWaitMs = 2000;

struct Ticket {
    std::string text; // opaque: the service reads it back from the recording
    uint32_t seed = 0;
    std::string day; // a daily round's day, "YYYY-MM-DD"; empty for the others
};

// One ticket on its way; asked without blocking, as often as the caller likes.
class TicketRequest {
  public:
    enum class State { Waiting, Arrived, Failed };
    virtual ~TicketRequest() = default;
    virtual State state() = 0;
    virtual Ticket ticket() = 0;       // once Arrived
    virtual std::string failure() = 0; // once Failed: why, in a few words
};

// Where tickets come from: the service the player named.
class TicketSource {
  public:
    virtual ~TicketSource() = default;
    // Whether there is a service to ask: a web page learns so only once the service answered.
    virtual bool available() = 0;
    // Starts asking for a ticket for the next round; `daily`: today's round, the same for all.
    virtual std::unique_ptr<TicketRequest> ask(bool daily) = 0;
};

// What the online score table answered for a round: the game shows it on the high score screen.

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
    // OnTheTable: the address of the entry's share page, which shows the round where it is
    // shared (the service's /r/ID); empty where the answer named no entry.
    std::string page;

    // Whether the round stays listed to go with the next round.
    bool later() const {
        return outcome == Outcome::Busy || outcome == Outcome::Unreachable ||
               outcome == Outcome::NotUnderstood;
    }
};

} // namespace engine
