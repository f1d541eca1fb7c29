#pragma once
// The table of verified rounds, kept in a database. One interface with two implementations,
// SQLite (one machine) and PostgreSQL (several processes sharing one table), which keep the
// same schema (server/Schema.h) and behave alike. Every call is safe from any thread; every
// change is committed, and synced to disk, before the call returns. A call that cannot be
// answered throws StoreError at once rather than keep the caller waiting: PostgreSQL is given a
// few seconds to connect and to free a connection, and while it does not answer, further calls
// fail at once until a new connection (tried once a second) succeeds.
#include <cstdint>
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
    std::string ticket; // the id of the ticket it was played on: one entry per ticket
    std::string day;    // a daily round's day, "YYYY-MM-DD"; empty for the others
};

// One line of the table. Best score first; of equal scores the earlier submission.
struct TableEntry {
    int64_t id = 0;
    int64_t rank = 0; // 1 for the best
    std::string name;
    int32_t score = 0;
    int64_t submittedAt = 0;
};

struct StoredRound {
    TableEntry entry;
    bool alreadyThere = false; // a round on the same ticket had been stored before: its entry
    // The round was taken off the table before (this recording, another of the same play: the
    // same digest, or another round on its ticket): nothing is stored, and `entry` says nothing.
    bool removed = false;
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

    // Stores the round, or finds the entry played on the same ticket stored before; stores
    // nothing for a round taken off the table before.
    virtual StoredRound add(const NewEntry& entry) = 0;
    // The entry played on this ticket, if one is stored.
    virtual std::optional<TableEntry> findByTicket(const std::string& ticket) = 0;
    // Whether the round played on this ticket was taken off the table: the ticket is never
    // taken again.
    virtual bool wasRemoved(const std::string& ticket) = 0;
    // `limit` lines of the table from rank `offset + 1` on.
    virtual std::vector<TableEntry> table(int limit, int64_t offset) = 0;
    // The same of the day's table ("YYYY-MM-DD"): each name's best daily round of that day.
    virtual std::vector<TableEntry> dayTable(const std::string& day, int limit, int64_t offset) = 0;
    virtual std::optional<std::vector<uint8_t>> recording(int64_t id) = 0;
    // Takes the entry off the table for good: its recording's hash, its replay's digest and its
    // ticket are kept, so that neither it, nor a renamed or padded copy, nor another round on
    // its ticket is taken again. False when there is no such entry.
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
    // table; whether an entry of this id was taken off it; the page's picture once made, and
    // keeping it, only while the entry is on the table (it goes when the entry goes).
    virtual std::optional<TableEntry> entry(int64_t id) = 0;
    virtual bool entryRemoved(int64_t id) = 0;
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
