#pragma once
// What the game and an online score table say to each other, whoever carries it: a ticket
// before a round, the table's answer after it, and the table's pages and recordings
// (docs/scores-api.md). The game asks and shows; the score service's client (online/) and the
// page around the game (platform/web/) deal them.
//
// A ticket, asked for before a round, deals the seed the round is played on and goes into the
// round's recording, which the table then takes once. The game asks as name entry opens and
// waits for it at most until the round begins, and never longer than kLongestTicketWaitMs after
// asking; a round without one is played, kept and not sent. A ticket that took no round (the
// round was abandoned, or the ticket came too late for it) serves the next round of its kind.
// Before a daily round the game asks whether the name has played today's (the table keeps each
// name's first daily round of the day), and after it shows the name's rank of the day.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

inline constexpr uint32_t kLongestTicketWaitMs = 2000;
// A ticket is good for 30 minutes from its issue: one that took no round serves another for
// two thirds of that, which leaves a round and its pauses the rest.
inline constexpr uint32_t kLongestSpareTicketMs = 20 * 60 * 1000;

struct Ticket {
    std::string text; // opaque: the service reads it back from the recording
    uint32_t seed = 0;
    std::string day; // a daily round's day, "YYYY-MM-DD"; empty for the others
};

// A name's first daily round today, the one on the day's table.
struct DayStanding {
    int32_t score = 0;
    int32_t rank = 0;    // on the day's table, 1 for the best
    int32_t entries = 0; // on the day's table
};

// Whether a name has played today's daily round; asked without blocking, as often as the caller
// likes.
class StandingRequest {
  public:
    enum class State { Waiting, Played, NotPlayed, Failed };
    virtual ~StandingRequest() = default;
    virtual State state() = 0;
    virtual DayStanding standing() = 0; // once Played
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
    // Starts asking whether `name` (Windows-1252) has played today's round; null where the
    // table cannot be asked.
    virtual std::unique_ptr<StandingRequest> askStanding(const std::string& name) {
        (void)name;
        return nullptr;
    }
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
    // A daily round on the table: its name's standing of the day (entries 0 for another round).
    DayStanding today;
    // OnTheTable: the address of the entry's share page, which shows the round where it is
    // shared (the service's /r/ID); empty where the answer named no entry.
    std::string page;
    // On the table: the whole table's entries, where the service says (0 where it does not).
    int32_t entries = 0;

    // Whether the round stays listed to go with the next round.
    bool later() const {
        return outcome == Outcome::Busy || outcome == Outcome::Unreachable ||
               outcome == Outcome::NotUnderstood;
    }
};

// The online tables the game shows and whose entries it plays (docs/scores-api.md: "Read the
// table", "Watch an entry"). Each page and recording is fetched beside the game, which asks
// after it as often as it likes and never waits.

// Today's table (each name's best daily round), the week's (where the service keeps one), or the
// whole table.
enum class TableKind { Today, Week, Whole };

struct TableEntry {
    int64_t id = 0;
    int64_t rank = 0;
    std::string name; // Windows-1252, as the game keeps names
    int32_t score = 0;
    int64_t watched = -1; // how often its recording was fetched; -1: the service does not say
};

struct TablePage {
    TableKind kind = TableKind::Whole;
    std::string period; // the day ("2026-12-16") or the week ("2026-W51"); empty for the whole
    int64_t offset = 0; // the entries from rank offset + 1 on
    std::vector<TableEntry> entries;
    int64_t size = -1; // entries the table holds; -1: the service does not say
};

// Why a page or a recording did not come.
struct TableProblem {
    enum class Kind {
        Unreachable,   // no answer, or none the client understood
        NotKept,       // the service keeps no such table (a week's)
        DoesNotVerify, // the entry's recording does not replay to the entry's name and score
    };
    Kind kind = Kind::Unreachable;
    std::string why; // in a few words, for standard error
};

// One page or recording on its way.
template <class Value> class Pending {
  public:
    enum class State { Waiting, Arrived, Failed };
    virtual ~Pending() = default;
    virtual State state() = 0;
    virtual Value value() = 0;          // once Arrived
    virtual TableProblem problem() = 0; // once Failed
};

class OnlineTables {
  public:
    virtual ~OnlineTables() = default;
    // `count` entries of the table from rank `offset + 1` on.
    virtual std::unique_ptr<Pending<TablePage>> page(TableKind kind, int64_t offset, int count) = 0;
    // The entry's recording, fetched once and kept; given only when it replays to the entry's
    // name and score.
    virtual std::unique_ptr<Pending<std::vector<uint8_t>>> recording(const TableEntry& entry) = 0;
};

} // namespace engine
