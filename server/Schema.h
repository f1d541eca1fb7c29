#pragma once
// The table's schema, one step per version, in the dialect of each database: the same columns,
// keys and index in both; and the statements both stores run, in SQL both databases read
// (parameters $1, $2, ..., which SQLite binds by name). The statements that read the pages and
// ranks are in TableQueries.h.
#include "server/ShareSchema.h"

#include <cstdint>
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
// Version 4, the sealed table: every entry since is kept under its play's key too (PlayKey.h),
// so that a play is stored once whatever ticket, name or spelling its copies carry, and a
// removed round's play and entry among its marks; each name's first daily round of each day in
// a table of its own, kept in the submission's transaction (the day's table is read from it
// alone), filled from the daily rounds stored before; every ticket dealt, with its client, so
// that the rule of TicketDesk.h sees a client's tickets from every process, and every ticket is
// an attempt; and the attempts and rounds of each UTC day (days since 1970), counted as they
// come, a round stored before counted as an attempt of its own. (The same SQL in both
// databases.)
inline constexpr char kSealedTableSchema[] =
    "ALTER TABLE entries ADD COLUMN play_key TEXT;"
    "CREATE UNIQUE INDEX entries_by_play ON entries (play_key);"
    "ALTER TABLE removed_rounds ADD COLUMN play_key TEXT;"
    "ALTER TABLE removed_rounds ADD COLUMN entry_id BIGINT;"
    "CREATE INDEX removed_rounds_by_play ON removed_rounds (play_key);"
    "CREATE INDEX removed_rounds_by_entry ON removed_rounds (entry_id);"
    "CREATE TABLE daily_firsts ("
    " day TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " entry_id BIGINT NOT NULL,"
    " score INTEGER NOT NULL,"
    " submitted_at BIGINT NOT NULL,"
    " PRIMARY KEY (day, name));"
    "CREATE INDEX daily_firsts_by_rank ON daily_firsts (day, score DESC, entry_id);"
    "INSERT INTO daily_firsts (day, name, entry_id, score, submitted_at)"
    " SELECT day, name, id, score, submitted_at FROM entries AS e WHERE day <> '' AND id ="
    " (SELECT MIN(o.id) FROM entries AS o WHERE o.day = e.day AND o.name = e.name);"
    "CREATE TABLE tickets ("
    " id TEXT NOT NULL PRIMARY KEY,"
    " client TEXT NOT NULL,"
    " text TEXT NOT NULL,"
    " seed BIGINT NOT NULL,"
    " daily INTEGER NOT NULL,"
    " issued_at BIGINT NOT NULL,"
    " seed_since BIGINT NOT NULL,"
    " expires_at BIGINT NOT NULL,"
    " used_at BIGINT);"
    "CREATE INDEX tickets_of_client ON tickets (client, daily, issued_at);"
    "CREATE INDEX tickets_by_expiry ON tickets (expires_at);"
    "CREATE TABLE attempt_counts ("
    " day BIGINT NOT NULL PRIMARY KEY,"
    " attempts BIGINT NOT NULL,"
    " rounds BIGINT NOT NULL);"
    "INSERT INTO attempt_counts (day, attempts, rounds)"
    " SELECT submitted_at / 86400, COUNT(*), COUNT(*) FROM entries GROUP BY submitted_at / 86400;";
// Version 5: how often each entry's recording was fetched, to be watched.
inline constexpr char kWatchCountSchema[] =
    "ALTER TABLE entries ADD COLUMN watched BIGINT NOT NULL DEFAULT 0;";
// Version 7, the counted tables: a page or a rank costs the same however large the table. Each
// name's best round of each ISO week (UTC, by the time it was taken; of equal scores the
// earlier) in a table of its own, kept in the submission's transaction like each name's first
// daily round of the day. Every table (the whole one '', a day's 'YYYY-MM-DD', a week's
// 'YYYY-Www') counts its lines by score, and by bands of 100 points (`grain` 1 and 100, the
// band's lowest score in `low`): the lines above a score are a sum over a few bands and the
// scores of one band, whatever the table's size. A line's place among its equal scores is its
// `arrival`, the number of lines of that score that came onto its table before it (counted in
// `arrivals`), less those of them that left it since (`departures`: entries taken off, a week's
// best superseded). Filled from the tables as they stand: a week's best from its entries, each
// line's arrival in the order of the ids.
#define ZANDREL_COUNTED_TABLES_SCHEMA(WEEK_OF_SUBMISSION, COUNTS_BY_KEY)                           \
    "CREATE TABLE weekly_bests ("                                                                  \
    " week TEXT NOT NULL,"                                                                         \
    " name TEXT NOT NULL,"                                                                         \
    " entry_id BIGINT NOT NULL,"                                                                   \
    " score INTEGER NOT NULL,"                                                                     \
    " submitted_at BIGINT NOT NULL,"                                                               \
    " arrival BIGINT NOT NULL,"                                                                    \
    " PRIMARY KEY (week, name));"                                                                  \
    "CREATE INDEX weekly_bests_by_rank ON weekly_bests (week, score DESC, entry_id);"              \
    "CREATE INDEX weekly_bests_by_entry ON weekly_bests (entry_id);"                               \
    "CREATE INDEX daily_firsts_by_entry ON daily_firsts (entry_id);"                               \
    "CREATE TABLE score_counts ("                                                                  \
    " board TEXT NOT NULL,"                                                                        \
    " grain INTEGER NOT NULL,"                                                                     \
    " low INTEGER NOT NULL,"                                                                       \
    " entries BIGINT NOT NULL,"                                                                    \
    " arrivals BIGINT NOT NULL,"                                                                   \
    " PRIMARY KEY (board, grain, low))" COUNTS_BY_KEY ";"                                          \
    "CREATE TABLE departures ("                                                                    \
    " board TEXT NOT NULL,"                                                                        \
    " score INTEGER NOT NULL,"                                                                     \
    " arrival BIGINT NOT NULL);"                                                                   \
    "CREATE INDEX departures_by_place ON departures (board, score, arrival);"                      \
    "ALTER TABLE entries ADD COLUMN arrival BIGINT NOT NULL DEFAULT 0;"                            \
    "ALTER TABLE daily_firsts ADD COLUMN arrival BIGINT NOT NULL DEFAULT 0;"                       \
    "UPDATE entries SET arrival = numbered.arrival FROM (SELECT id,"                               \
    " ROW_NUMBER() OVER (PARTITION BY score ORDER BY id) - 1 AS arrival FROM entries) AS numbered" \
    " WHERE entries.id = numbered.id AND numbered.arrival > 0;"                                    \
    "UPDATE daily_firsts SET arrival = numbered.arrival FROM (SELECT day, name,"                   \
    " ROW_NUMBER() OVER (PARTITION BY day, score ORDER BY entry_id) - 1 AS arrival"                \
    " FROM daily_firsts) AS numbered"                                                              \
    " WHERE daily_firsts.day = numbered.day AND daily_firsts.name = numbered.name"                 \
    " AND numbered.arrival > 0;"                                                                   \
    "INSERT INTO weekly_bests (week, name, entry_id, score, submitted_at, arrival)"                \
    " SELECT week, name, id, score, submitted_at,"                                                 \
    " ROW_NUMBER() OVER (PARTITION BY week, score ORDER BY id) - 1 FROM (SELECT week, name, id,"   \
    " score, submitted_at, ROW_NUMBER() OVER (PARTITION BY week, name ORDER BY score DESC, id)"    \
    " AS place FROM (SELECT " WEEK_OF_SUBMISSION " AS week, name, id, score, submitted_at"         \
    " FROM entries) AS of_week) AS ranked WHERE place = 1;"                                        \
    "INSERT INTO score_counts (board, grain, low, entries, arrivals)"                              \
    " SELECT '', 1, score, COUNT(*), COUNT(*) FROM entries GROUP BY score"                         \
    " UNION ALL SELECT day, 1, score, COUNT(*), COUNT(*) FROM daily_firsts GROUP BY day, score"    \
    " UNION ALL SELECT week, 1, score, COUNT(*), COUNT(*) FROM weekly_bests GROUP BY week, score;" \
    "INSERT INTO score_counts (board, grain, low, entries, arrivals)"                              \
    " SELECT board, 100, low - ((low % 100 + 100) % 100), SUM(entries), 0 FROM score_counts"       \
    " GROUP BY board, low - ((low % 100 + 100) % 100);"
// The ISO week of a submission's time, "YYYY-Www", in each database's words: SQLite's from the
// week's Thursday (weeks since Monday 1969-12-29, times seven days), whose year is the week's.
// SQLite keeps the counts in the order of their key, where a sum reads them straight.
inline constexpr char kCountedTablesSchemaSqlite[] = ZANDREL_COUNTED_TABLES_SCHEMA(
    "strftime('%Y', (submitted_at / 86400 + 3) / 7 * 604800, 'unixepoch') || '-W' ||"
    " printf('%02d', (CAST(strftime('%j', (submitted_at / 86400 + 3) / 7 * 604800, 'unixepoch')"
    " AS INTEGER) + 6) / 7)",
    " WITHOUT ROWID");
inline constexpr char kCountedTablesSchemaPostgres[] = ZANDREL_COUNTED_TABLES_SCHEMA(
    "to_char(to_timestamp(submitted_at) AT TIME ZONE 'UTC', 'IYYY-\"W\"IW')", "");
#undef ZANDREL_COUNTED_TABLES_SCHEMA
// The width of a band of scores in score_counts (grain 100), as the SQL above and in
// TableQueries.h writes it.
inline constexpr int64_t kScoreBand = 100;
// The lowest score of the band `score` lies in.
constexpr int64_t BandOf(int64_t score) {
    return score - ((score % kScoreBand + kScoreBand) % kScoreBand);
}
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
    {4, kSealedTableSchema, kSealedTableSchema},
    {5, kWatchCountSchema, kWatchCountSchema},
    {6, kSharePagesSchemaSqlite, kSharePagesSchemaPostgres},
    {7, kCountedTablesSchemaSqlite, kCountedTablesSchemaPostgres},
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

// A new entry, returning its id; nothing when its ticket, its play or its recording is stored
// already. An entry
// without a play key (the store's own tests) keeps none. Its arrival among the whole table's
// lines of its score is the count of them so far: the stores take one score's rounds one at a
// time, so that arrivals and ids go up together.
inline constexpr char kInsertEntry[] =
    "INSERT INTO entries (name, score, shots, hits, frames, digest, game_version, submitted_at,"
    " recording_hash, recording, ticket, day, play_key, arrival)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, NULLIF($13, ''),"
    " COALESCE((SELECT arrivals FROM score_counts WHERE board = '' AND grain = 1 AND low = $2),"
    " 0)) ON CONFLICT DO NOTHING RETURNING id";
// A new entry that is its name's first daily round of its day ($1 day, $2 name, $3 the entry's
// id, $4 score, $5 submitted_at); nothing for a later one.
inline constexpr char kKeepDailyFirst[] =
    "INSERT INTO daily_firsts (day, name, entry_id, score, submitted_at, arrival)"
    " VALUES ($1, $2, $3, $4, $5, COALESCE((SELECT arrivals FROM score_counts"
    " WHERE board = $1 AND grain = 1 AND low = $4), 0)) ON CONFLICT DO NOTHING";
// A new entry as its name's best of its week ($1 week, $2 name, $3 the entry's id, $4 score, $5
// submitted_at), where the name has none yet; nothing where it has.
inline constexpr char kKeepWeeklyBest[] =
    "INSERT INTO weekly_bests (week, name, entry_id, score, submitted_at, arrival)"
    " VALUES ($1, $2, $3, $4, $5, COALESCE((SELECT arrivals FROM score_counts"
    " WHERE board = $1 AND grain = 1 AND low = $4), 0)) ON CONFLICT DO NOTHING";
// A name's best of a week ($1 week, $2 name): its entry's id, score and arrival.
inline constexpr char kWeeklyBestOfName[] =
    "SELECT entry_id, score, arrival FROM weekly_bests WHERE week = $1 AND name = $2";
// A better entry in its place (the parameters of kKeepWeeklyBest).
inline constexpr char kReplaceWeeklyBest[] =
    "UPDATE weekly_bests SET entry_id = $3, score = $4, submitted_at = $5,"
    " arrival = COALESCE((SELECT arrivals FROM score_counts"
    " WHERE board = $1 AND grain = 1 AND low = $4), 0) WHERE week = $1 AND name = $2";
// A line coming onto a table ($1 the table, $2 its score, $3 its band, BandOf; $4 1 and $5 1),
// or leaving it ($4 -1 and $5 0): its band first, so that every transaction takes the rows in
// the same order.
inline constexpr char kCountOnTable[] =
    "INSERT INTO score_counts (board, grain, low, entries, arrivals)"
    " VALUES ($1, 100, $3, $4, 0), ($1, 1, $2, $4, $5) ON CONFLICT (board, grain, low) DO UPDATE"
    " SET entries = score_counts.entries + excluded.entries,"
    " arrivals = score_counts.arrivals + excluded.arrivals";
// A line that left its table ($1 the table, $2 its score, $3 its arrival).
inline constexpr char kKeepDeparture[] =
    "INSERT INTO departures (board, score, arrival) VALUES ($1, $2, $3)";
inline constexpr char kRecordingOfEntry[] = "SELECT recording FROM entries WHERE id = $1";
// One more watch of an entry's recording.
inline constexpr char kCountWatch[] = "UPDATE entries SET watched = watched + 1 WHERE id = $1";
// Whether a round was taken off the table: by its recording's hash, its replay's digest, its
// ticket or its play.
inline constexpr char kRemovedRound[] =
    "SELECT 1 FROM removed_rounds WHERE recording_hash = $1 OR digest = $2 OR ticket = $3"
    " OR play_key = $4";
// Whether the entry of this id was taken off the table.
inline constexpr char kRemovedEntry[] = "SELECT 1 FROM removed_rounds WHERE entry_id = $1";
// Taking an entry off the table: its marks first ($1 the time, $2 the id), then its places on
// its day's and week's tables, then the entry; each says what left.
inline constexpr char kMarkRemoved[] =
    "INSERT INTO removed_rounds (recording_hash, digest, ticket, play_key, entry_id, removed_at)"
    " SELECT recording_hash, digest, ticket, play_key, id, CAST($1 AS BIGINT) FROM entries"
    " WHERE id = $2 ON CONFLICT (recording_hash) DO NOTHING";
inline constexpr char kRemoveDailyFirst[] =
    "DELETE FROM daily_firsts WHERE entry_id = $1 RETURNING day, score, arrival";
inline constexpr char kRemoveWeeklyBest[] =
    "DELETE FROM weekly_bests WHERE entry_id = $1 RETURNING week, score, arrival";
inline constexpr char kRemoveEntry[] =
    "DELETE FROM entries WHERE id = $1 RETURNING '', score, arrival";

// Tickets as they are dealt (TicketDesk.h). Those a day past their expiry are forgotten ($1:
// now less a day); their attempts stay counted.
inline constexpr char kForgetOldTickets[] = "DELETE FROM tickets WHERE expires_at < $1";
// A client's normal tickets ($1) unexpired at $2 and unused, the oldest first; and its latest
// normal ticket, used or not: id, text, seed, issued_at, seed_since, expires_at.
inline constexpr char kUnusedTicketsOfClient[] =
    "SELECT id, text, seed, issued_at, seed_since, expires_at FROM tickets"
    " WHERE client = $1 AND daily = 0 AND used_at IS NULL AND expires_at >= $2"
    " ORDER BY issued_at, id";
inline constexpr char kLatestTicketOfClient[] =
    "SELECT id, text, seed, issued_at, seed_since, expires_at FROM tickets"
    " WHERE client = $1 AND daily = 0 ORDER BY issued_at DESC, id DESC LIMIT 1";
inline constexpr char kKeepTicket[] =
    "INSERT INTO tickets (id, client, text, seed, daily, issued_at, seed_since, expires_at)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8)";
// The ticket ($2) took a round at $1.
inline constexpr char kMarkTicketUsed[] = "UPDATE tickets SET used_at = $1 WHERE id = $2";
// An attempt, and a round taken, on a day ($1, days since 1970).
inline constexpr char kCountAttempt[] =
    "INSERT INTO attempt_counts (day, attempts, rounds) VALUES ($1, 1, 0)"
    " ON CONFLICT (day) DO UPDATE SET attempts = attempt_counts.attempts + 1";
inline constexpr char kCountRound[] =
    "INSERT INTO attempt_counts (day, attempts, rounds) VALUES ($1, 0, 1)"
    " ON CONFLICT (day) DO UPDATE SET rounds = attempt_counts.rounds + 1";
// The attempts and rounds of a day ($1) and of all days.
inline constexpr char kAttemptCounts[] =
    "SELECT COALESCE(SUM(CASE WHEN day = $1 THEN attempts ELSE 0 END), 0),"
    " COALESCE(SUM(CASE WHEN day = $1 THEN rounds ELSE 0 END), 0),"
    " COALESCE(SUM(attempts), 0), COALESCE(SUM(rounds), 0) FROM attempt_counts";
inline constexpr char kWriteHealthCheck[] = "UPDATE health_checks SET checked_at = $1 WHERE id = 1";
// The tickets' secret, hex: kept by the first process to ask, then the same for every other.
inline constexpr char kKeepTicketSecret[] =
    "INSERT INTO ticket_secret (id, secret) VALUES (1, $1) ON CONFLICT DO NOTHING";
inline constexpr char kTicketSecret[] = "SELECT secret FROM ticket_secret WHERE id = 1";

} // namespace scores
