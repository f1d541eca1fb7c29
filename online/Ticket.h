#pragma once
// A ticket of the online score table (docs/scores-api.md): asked for before a round, it deals
// the seed the round is played on and goes into the round's recording, which the table then
// takes once. The game asks as name entry opens and waits for it at most until the round
// begins, and never longer than kLongestTicketWaitMs after asking; a round without one is
// played, kept and not sent.
#include <cstdint>
#include <memory>
#include <string>

namespace online {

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

} // namespace online
