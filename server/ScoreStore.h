#pragma once
// The table of verified rounds, kept in a database. One interface with two implementations,
// SQLite (one machine) and PostgreSQL (several processes sharing one table), which keep the
// same schema (server/Schema.h) and behave alike. Every call is safe from any thread; every
// change is committed before the call returns.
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
};

// The database did not answer or refused: the request fails, nothing is acknowledged.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ScoreStore {
  public:
    virtual ~ScoreStore() = default;

    // Stores the round, or finds the entry played on the same ticket stored before.
    virtual StoredRound add(const NewEntry& entry) = 0;
    // The entry played on this ticket, if one is stored.
    virtual std::optional<TableEntry> findByTicket(const std::string& ticket) = 0;
    // `limit` lines of the table from rank `offset + 1` on.
    virtual std::vector<TableEntry> table(int limit, int64_t offset) = 0;
    // The same of the day's table ("YYYY-MM-DD"): each name's best daily round of that day.
    virtual std::vector<TableEntry> dayTable(const std::string& day, int limit, int64_t offset) = 0;
    virtual std::optional<std::vector<uint8_t>> recording(int64_t id) = 0;
    // False when there is no such entry.
    virtual bool remove(int64_t id) = 0;
    // Asks the database a trivial question; throws StoreError when it does not answer.
    virtual void ping() = 0;
    // The secret tickets are signed with: the one the database keeps, or `fresh`, which it keeps
    // from now on when it has none. Every process sharing the database gets the same.
    virtual std::vector<uint8_t> ticketSecret(const std::vector<uint8_t>& fresh) = 0;
    // The version of the schema the database holds (server/Schema.h).
    virtual int schemaVersion() = 0;
    virtual const char* kind() const = 0; // "sqlite" or "postgresql"
};

// Opens (creating or migrating the schema as needed) the SQLite file at `path`, in WAL mode.
std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path);

// Connects to PostgreSQL (`url`: a libpq connection string or URI) with up to `connections`
// connections, creating or migrating the schema as needed.
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& url, int connections);

} // namespace scores
