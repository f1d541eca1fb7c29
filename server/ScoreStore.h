#pragma once
// The table of verified rounds, kept in a database. One interface with two implementations,
// SQLite (one machine) and PostgreSQL (several processes sharing one table), which keep the
// same schema (server/Schema.h) and behave alike. Every call is safe from any thread; every
// change is committed, and synced to disk, before the call returns. A call that cannot be
// answered throws StoreError at once rather than keep the caller waiting: PostgreSQL is given a
// few seconds to connect and to free a connection, and while it does not answer, further calls
// fail at once until a new connection (tried once a second) succeeds.
#include "server/TablePage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace scores {

// A round that verified, as it goes into the table.
struct NewEntry {
    std::string name; // UTF-8
    int32_t score = 0;
    int32_t shots = 0;
    int32_t hits = 0;
    uint32_t frames = 0;
    std::string digest;        // the replay's digest, 16 hex digits
    std::string gameVersion;   // of the game that replayed it
    int64_t submittedAt = 0;   // seconds since 1970 (UTC)
    std::string recordingHash; // SHA-256 of the recording's bytes, hex: one entry per recording
    std::vector<uint8_t> recording;
    std::string ticket;  // the id of the ticket it was played on: one entry per ticket
    std::string day;     // a daily round's day, "YYYY-MM-DD"; empty for the others
    std::string playKey; // server/PlayKey.h: one entry per play; empty: none (tests)
};

// One line of the table. Best score first; of equal scores the earlier submission.
struct TableEntry {
    int64_t id = 0;
    int64_t rank = 0; // 1 for the best
    std::string name;
    int32_t score = 0;
    int64_t submittedAt = 0;
    int64_t watched = 0; // how often its recording was fetched (given with a table's page)
    // The key of the entry's play, where the store was asked for an entry by its ticket or
    // play; empty on the table's pages and for an entry stored without one.
    std::string playKey;
    // The whole table's lines, where the store was asked for an entry by its ticket or play;
    // 0 on the pages (TableLines says).
    int64_t tableSize = 0;
};

// A page of a table, and the lines of the table.
struct TableLines {
    std::vector<TableEntry> entries;
    int64_t size = 0;
};

struct StoredRound {
    TableEntry entry;
    // A round on the same ticket, or of the same play, had been stored before: its entry, that
    // of the same play first.
    bool alreadyThere = false;
    // The round was taken off the table before (this recording, another of the same play: the
    // same digest or play key, or another round on its ticket): nothing is stored, and `entry`
    // says nothing.
    bool removed = false;
};

// A name's first daily round of a day, the one on the day's table.
struct DayStanding {
    int64_t entryId = 0;
    int32_t score = 0;
    int64_t rank = 0;    // on the day's table, 1 for the best
    int64_t entries = 0; // on the day's table
};

// A ticket as the store keeps it, from its dealing (TicketDesk.h) until a day after it expired.
struct KeptTicket {
    std::string id;   // its nonce, hex (Ticket::id)
    std::string text; // as the client was given it
    uint32_t seed = 0;
    bool daily = false;
    int64_t issuedAt = 0;
    // When the client was first dealt this seed (a normal ticket's; its issue for a daily one).
    int64_t seedSince = 0;
    int64_t expiresAt = 0;
};

// What the store holds of a client's normal tickets when it is dealt another.
struct ClientTickets {
    std::vector<KeptTicket> unused;   // unexpired and without a round, the oldest first
    std::optional<KeptTicket> latest; // the latest dealt to it, used or not
};

// Tickets dealt (attempts) and rounds taken, on one day and on all days.
struct AttemptCounts {
    int64_t dayAttempts = 0, dayRounds = 0;
    int64_t attempts = 0, rounds = 0;
};

// The database did not answer or refused: the request fails, nothing is acknowledged.
class StoreError : public std::runtime_error {
  public:
    enum class Problem {
        Unreachable, // no connection, or the database does not answer
        CannotWrite, // its disk is full, or it is read-only
        Busy,        // every connection is taken, or another process holds the lock
        Failed,      // anything else
    };
    StoreError(Problem problem, const std::string& detail)
        : std::runtime_error(detail), FProblem(problem) {}
    Problem problem() const { return FProblem; }
    // What is wrong in plain words, for a client: the database's own detail (host names,
    // files) stays in the log.
    const char* publicReason() const;

  private:
    Problem FProblem;
};

class ScoreStore {
  public:
    virtual ~ScoreStore() = default;

    // Stores the round, marks its ticket used, counts it, and keeps it as its name's first
    // daily round of its day and its best of the week where it is one (server/CountedTables.h);
    // or finds the entry played on the same ticket, or of the same play, stored before. Stores
    // nothing for a round taken off the table before. The entry comes with its rank and the
    // table's size.
    virtual StoredRound add(const NewEntry& entry) = 0;
    // The entry played on this ticket, or of this play (that of the play first), if one is
    // stored; with its rank, its play's key and the table's size.
    virtual std::optional<TableEntry> findRound(const std::string& ticket,
                                                const std::string& playKey) = 0;
    std::optional<TableEntry> findByTicket(const std::string& ticket) {
        return findRound(ticket, "");
    }
    // Whether a round played on this ticket, or of this play, was taken off the table: neither
    // is ever taken again.
    virtual bool wasRemoved(const std::string& ticket, const std::string& playKey = "") = 0;
    // A page of the whole table, a day's (each name's first daily round of that day) or a
    // week's (each name's best round of that week), in the time a page takes however large
    // the table.
    virtual TableLines page(const TablePage& page) = 0;
    // `limit` lines of the whole table, a day's ("YYYY-MM-DD") or a week's ("YYYY-Www") from
    // rank `offset + 1` on.
    std::vector<TableEntry> table(int limit, int64_t offset) {
        return page({.limit = limit, .offset = offset}).entries;
    }
    std::vector<TableEntry> dayTable(const std::string& day, int limit, int64_t offset) {
        return page({.limit = limit, .offset = offset, .day = day}).entries;
    }
    std::vector<TableEntry> weekTable(const std::string& week, int limit, int64_t offset) {
        return page({.limit = limit, .offset = offset, .week = week}).entries;
    }
    // The name's (UTF-8) first daily round of the day, if it played one.
    virtual std::optional<DayStanding> dayStanding(const std::string& day,
                                                   const std::string& name) = 0;
    virtual std::optional<std::vector<uint8_t>> recording(int64_t id) = 0;
    // Whether the entry of this id was taken off the table.
    virtual bool entryWasRemoved(int64_t id) = 0;
    // Deals `client` a ticket at `now` (seconds since 1970): in one transaction that no other
    // deal for the same client runs beside, in this process or another, `choose` is told what
    // the store holds of the client's normal tickets (nothing for a daily one) and returns the
    // ticket to give, which is returned. One of the client's unused tickets is handed back as it
    // is; any other is kept and counted as an attempt of the day. Tickets a day past their
    // expiry are forgotten.
    virtual KeptTicket deal(const std::string& client, bool daily, int64_t now,
                            const std::function<KeptTicket(const ClientTickets&)>& choose) = 0;
    // The attempts and rounds of `day` (days since 1970) and of all days.
    virtual AttemptCounts attempts(int64_t day) = 0;
    // Counts one more watch of the entry's recording; nothing for an entry that is not there.
    virtual void countWatch(int64_t id) = 0;
    // Takes the entry off the table for good: its recording's hash, its replay's digest, its
    // play's key, its ticket and its id are kept, so that neither it, nor a renamed or padded
    // copy, nor another round on its ticket is taken again, and its recording is known to be
    // gone. It leaves its day's and its week's tables too: its name is on them again with its
    // next round of that day or week. False when there is no such entry.
    virtual bool remove(int64_t id, int64_t removedAt) = 0;
    // Asks the database a trivial question and commits a small write; throws StoreError saying
    // what is wrong when it cannot (it does not answer, its disk is full, it is read-only).
    virtual void checkHealth() = 0;
    // The secret tickets are signed with: the one the database keeps, or `fresh`, which it keeps
    // from now on when it has none. Every process sharing the database gets the same.
    virtual std::vector<uint8_t> ticketSecret(const std::vector<uint8_t>& fresh) = 0;
    // The version of the schema the database holds (server/Schema.h).
    virtual int schemaVersion() = 0;

    // An entry's share page (server/SharePages.h): the entry with its rank while it is on the
    // table (entryWasRemoved says whether it was taken off it); the page's picture once made,
    // and keeping it, only while the entry is on the table (it goes when the entry goes).
    virtual std::optional<TableEntry> entry(int64_t id) = 0;
    virtual std::optional<std::vector<uint8_t>> sharePicture(int64_t id) = 0;
    virtual void keepSharePicture(int64_t id, const std::vector<uint8_t>& png) = 0;
    virtual const char* kind() const = 0; // "sqlite" or "postgresql"
};

// Opens (creating or migrating the schema as needed) the SQLite file at `path`, in WAL mode.
std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path);

// Connects to PostgreSQL (`url`: a libpq connection string or URI) with up to `connections`
// connections, creating or migrating the schema as needed.
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& url, int connections);

// The connection string the service connects with: the operator's `url` (a libpq key=value
// string or URI) with what the service needs wherever the operator left it out: a connect
// timeout of kPostgresConnectSeconds, TCP keepalives, and a limit on data the server leaves
// unacknowledged (a host gone from the network is noticed within seconds, not minutes). Throws
// StoreError for a string libpq cannot read.
inline constexpr int kPostgresConnectSeconds = 3;
std::string PostgresConnectionString(const std::string& url);

} // namespace scores
