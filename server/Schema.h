#pragma once
// The table's schema, one step per version, in the dialect of each database: the same columns,
// keys and index in both; and the statements both stores run, in SQL both databases read
// ($1, $2, ... in the order they first appear, which SQLite numbers as PostgreSQL does).
#include "server/ShareSchema.h"

#include <functional>

namespace scores {

struct Migration {
    int version;
    const char* sqlite;
    const char* postgres;
};

// The table in the order it is shown: best score first, of equal scores the earlier submission
// (the smaller id). The recording's hash is unique, so that a recording is stored once.
// Version 3: every entry since is a round played on a ticket of the service, kept under the
// ticket's id, so that a ticket's round is stored once whatever was changed in its copies; a
// daily round's day ('' for the others), with an index for the day's table; the secret the
// tickets are signed with, made once by the first process and read by every other; and a
// removed round's ticket among its marks, so that its ticket takes no other round.
// (The same SQL in both databases.)
inline constexpr char kTicketsSchema[] =
    "ALTER TABLE entries ADD COLUMN ticket TEXT;"
    "ALTER TABLE entries ADD COLUMN day TEXT NOT NULL DEFAULT '';"
    "CREATE UNIQUE INDEX entries_by_ticket ON entries (ticket);"
    "CREATE INDEX entries_of_day ON entries (day, name, score DESC, id);"
    "CREATE TABLE ticket_secret (id INTEGER PRIMARY KEY CHECK (id = 1), secret TEXT NOT NULL);"
    "ALTER TABLE removed_rounds ADD COLUMN ticket TEXT;"
    "CREATE INDEX removed_rounds_by_ticket ON removed_rounds (ticket);";
inline constexpr Migration kMigrations[] = {
    {1,
     "CREATE TABLE entries ("
     " id INTEGER PRIMARY KEY AUTOINCREMENT,"
     " name TEXT NOT NULL,"
     " score INTEGER NOT NULL,"
     " shots INTEGER NOT NULL,"
     " hits INTEGER NOT NULL,"
     " frames INTEGER NOT NULL,"
     " digest TEXT NOT NULL,"
     " game_version TEXT NOT NULL,"
     " submitted_at INTEGER NOT NULL,"
     " recording_hash TEXT NOT NULL UNIQUE,"
     " recording BLOB NOT NULL);"
     "CREATE INDEX entries_by_rank ON entries (score DESC, id);",
     "CREATE TABLE entries ("
     " id BIGSERIAL PRIMARY KEY,"
     " name TEXT NOT NULL,"
     " score INTEGER NOT NULL,"
     " shots INTEGER NOT NULL,"
     " hits INTEGER NOT NULL,"
     " frames BIGINT NOT NULL,"
     " digest TEXT NOT NULL,"
     " game_version TEXT NOT NULL,"
     " submitted_at BIGINT NOT NULL,"
     " recording_hash TEXT NOT NULL UNIQUE,"
     " recording BYTEA NOT NULL);"
     "CREATE INDEX entries_by_rank ON entries (score DESC, id);"},
    // Rounds the admin took off the table, by their recording's hash and their replay's digest
    // (the same for a renamed or padded copy), so that they are never taken again; and the one
    // row /healthz writes to find out whether the database can take a write.
    {2,
     "CREATE TABLE removed_rounds ("
     " recording_hash TEXT NOT NULL PRIMARY KEY,"
     " digest TEXT NOT NULL,"
     " removed_at INTEGER NOT NULL);"
     "CREATE INDEX removed_rounds_by_digest ON removed_rounds (digest);"
     "CREATE TABLE health_checks (id INTEGER PRIMARY KEY, checked_at INTEGER NOT NULL);"
     "INSERT INTO health_checks (id, checked_at) VALUES (1, 0);",
     "CREATE TABLE removed_rounds ("
     " recording_hash TEXT NOT NULL PRIMARY KEY,"
     " digest TEXT NOT NULL,"
     " removed_at BIGINT NOT NULL);"
     "CREATE INDEX removed_rounds_by_digest ON removed_rounds (digest);"
     "CREATE TABLE health_checks (id INTEGER PRIMARY KEY, checked_at BIGINT NOT NULL);"
     "INSERT INTO health_checks (id, checked_at) VALUES (1, 0);"},
    {3, kTicketsSchema, kTicketsSchema},
    {4, kSharePagesSchemaSqlite, kSharePagesSchemaPostgres},
};

inline constexpr int kSchemaVersion =
    kMigrations[sizeof kMigrations / sizeof *kMigrations - 1].version;

inline constexpr char kCreateSchemaVersion[] =
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
inline constexpr char kSchemaVersionQuery[] =
    "SELECT COALESCE(MAX(version), 0) FROM schema_version";
inline constexpr char kRecordSchemaVersion[] = "INSERT INTO schema_version (version) VALUES ($1)";

// Brings a schema of `version` to kSchemaVersion inside the caller's transaction: each step
// after it, `apply(sql, version)` running the step's SQL and recording its version. Throws
// StoreError for a schema newer than this program's: a database never goes back.
void Migrate(int version, bool postgres, const std::function<void(const char*, int)>& apply);

// A new entry; nothing when its ticket (or its recording) is stored already.
inline constexpr char kInsertEntry[] =
    "INSERT INTO entries (name, score, shots, hits, frames, digest, game_version, submitted_at,"
    " recording_hash, recording, ticket, day)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12)"
    " ON CONFLICT DO NOTHING";
// The entry played on a ticket: id, name, score, submitted_at and its rank.
inline constexpr char kEntryByTicket[] =
    "SELECT id, name, score, submitted_at,"
    " (SELECT COUNT(*) FROM entries AS o WHERE o.score > e.score)"
    " + (SELECT COUNT(*) FROM entries AS o WHERE o.score = e.score AND o.id < e.id) + 1"
    " FROM entries AS e WHERE ticket = $1";
// A page of the table: id, name, score, submitted_at; limit, offset.
inline constexpr char kTablePage[] = "SELECT id, name, score, submitted_at FROM entries"
                                     " ORDER BY score DESC, id LIMIT $1 OFFSET $2";
// A page of a day's table, each name's best daily round of that day: id, name, score,
// submitted_at; day, limit, offset.
inline constexpr char kDayTablePage[] =
    "SELECT id, name, score, submitted_at FROM entries AS e WHERE day = $1 AND id ="
    " (SELECT o.id FROM entries AS o WHERE o.day = $1 AND o.name = e.name"
    "  ORDER BY o.score DESC, o.id LIMIT 1)"
    " ORDER BY score DESC, id LIMIT $2 OFFSET $3";
inline constexpr char kRecordingOfEntry[] = "SELECT recording FROM entries WHERE id = $1";
// Whether a round was taken off the table: by its recording's hash, its replay's digest, or
// its ticket.
inline constexpr char kRemovedRound[] =
    "SELECT 1 FROM removed_rounds WHERE recording_hash = $1 OR digest = $2 OR ticket = $3";
// Taking an entry off the table: its marks first ($1 the time, $2 the id), then the entry.
inline constexpr char kMarkRemoved[] =
    "INSERT INTO removed_rounds (recording_hash, digest, ticket, removed_at)"
    " SELECT recording_hash, digest, ticket, CAST($1 AS BIGINT) FROM entries WHERE id = $2"
    " ON CONFLICT (recording_hash) DO NOTHING";
inline constexpr char kRemoveEntry[] = "DELETE FROM entries WHERE id = $1";
inline constexpr char kWriteHealthCheck[] = "UPDATE health_checks SET checked_at = $1 WHERE id = 1";
// The tickets' secret, hex: kept by the first process to ask, then the same for every other.
inline constexpr char kKeepTicketSecret[] =
    "INSERT INTO ticket_secret (id, secret) VALUES (1, $1) ON CONFLICT DO NOTHING";
inline constexpr char kTicketSecret[] = "SELECT secret FROM ticket_secret WHERE id = 1";

} // namespace scores
