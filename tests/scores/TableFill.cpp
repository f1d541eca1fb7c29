/*
 * Builds a table of made-up rounds in one INSERT ... SELECT whose values are all computed from the
 * row number i and six parameters, so the same request gives the same rows. FillTable turns the
 * request into Figures once and picks the database from the form of its string. Both fillers then
 * clear what was there, apply the migrations up to kFilledSchemaVersion, insert the rows and
 * derive daily_firsts from them, in one transaction. The names in Rows, the fields of Figures and
 * the arguments each filler passes share one order, and must change together.
 */
#include "TableFill.h"

#include "server/Schema.h"
#include "server/UtcDays.h"

#include <pqxx/pqxx>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace scores_testing {
namespace {

// The rows of both databases, their parameters written {entries}, {today} (the daily rounds
// among them), {start} (the first daily round's time), {step} (the seconds between two older
// rounds), {names} (of the older rounds' players) and {day}, in each database's own words.
constexpr char kRows[] =
    " SELECT CASE WHEN i > {entries} - {today} THEN 'Daily ' || (i - {entries} + {today})"
    " ELSE 'Player ' || (i % {names}) END,"
    " 5 * (((i * 7919) % 401 + (i * 104729) % 409 + (i * 1299709) % 419) / 3) - 500,"
    " 40, 20, 5455, {digest}, '1.0.0',"
    " CASE WHEN i > {entries} - {today} THEN {start} + (i - {entries} + {today} - 1) * 86400 /"
    " {today} ELSE {start} - ({entries} - {today} - i + 1) * {step} END,"
    " 'fill ' || i, {byte}, 'fill ticket ' || i,"
    " CASE WHEN i > {entries} - {today} THEN {day} ELSE '' END, 'fill play ' || i";
// The columns stand in the order of the values selected by kRows; SQL matches them by position
// alone.
constexpr char kInsert[] =
    "INSERT INTO entries (name, score, shots, hits, frames, digest, game_version, submitted_at,"
    " recording_hash, recording, ticket, day, play_key)";
constexpr char kDailyFirsts[] =
    "INSERT INTO daily_firsts (day, name, entry_id, score, submitted_at)"
    " SELECT day, name, id, score, submitted_at FROM entries WHERE day <> ''";

// The search goes on after the inserted text, so a replacement that contained `word` would not be
// replaced again. `word` must not be empty.
std::string Replaced(std::string text, const std::string& word, const std::string& by) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + by.size()))
        text.replace(at, word.size(), by);
    return text;
}

// kRows with its parameters written `mark`N, its hex digest and its byte as the database says.
std::string Rows(const std::string& mark, const char* digest, const char* byte) {
    std::string rows = kRows;
    // A name's place here is its parameter's number: {entries} becomes ?1 or $1 and {day} ?6 or
    // $6, however often it occurs.
    const char* names[] = {"{entries}", "{today}", "{start}", "{step}", "{names}", "{day}"};
    for (size_t k = 0; k < std::size(names); ++k)
        rows = Replaced(rows, names[k], mark + std::to_string(k + 1));
    return Replaced(Replaced(rows, "{digest}", digest), "{byte}", byte);
}

struct Figures {
    int64_t entries, today, start, step, names;
    std::string day;
};

// Keeps every divisor in kRows at 1 or more. For 1,000 entries with 200 today, 800 are older: the
// step is 31,449,600 / 800 = 39,312 seconds and the names are 100.
Figures FiguresOf(const FilledTable& table) {
    const int64_t dayStart = scores::DayOf(table.now) * 86400;
    // The upper bound is raised to 1 for an empty table, since std::clamp needs its bounds in
    // order.
    const int64_t today = std::clamp<int64_t>(table.today, 1, std::max<int64_t>(table.entries, 1));
    const int64_t older = std::max<int64_t>(table.entries - today, 1);
    return {table.entries,
            today,
            dayStart,
            std::max<int64_t>(1, 364 * 86400 / older),
            std::max<int64_t>(1, table.entries / 10),
            scores::DayText(scores::DayOf(table.now))};
}

// SQLITE_DONE is how a finished INSERT reports success from sqlite3_step. The message is the
// connection's latest, so call this before using the connection again.
void Check(sqlite3* db, int result) {
    if (result != SQLITE_OK && result != SQLITE_DONE)
        throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
}

void FillSqlite(const std::string& path, const Figures& f) {
    // A write-ahead log left beside a removed database must not meet the new one. Removing a
    // missing file is no error.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    sqlite3* db = nullptr;
    // SQLite usually hands out a handle even when opening fails, and it still has to be closed.
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path);
    }
    try {
        std::string schema = std::string(scores::kCreateSchemaVersion) + ";";
        // The INSERT is appended directly to the migration's text, which therefore has to end with
        // its own semicolon.
        for (const scores::Migration& step : scores::kMigrations)
            if (step.version <= kFilledSchemaVersion)
                schema += std::string(step.sqlite) +
                          "INSERT INTO schema_version (version) VALUES (" +
                          std::to_string(step.version) + ");";
        // The journal mode comes before BEGIN because SQLite cannot switch to WAL inside a
        // transaction. The transaction stays open until the COMMIT after the daily firsts.
        Check(db, sqlite3_exec(db, ("PRAGMA journal_mode=WAL; BEGIN;" + schema).c_str(), nullptr,
                               nullptr, nullptr));
        const std::string insert = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                                   " WHERE i < ?1) " +
                                   std::string(kInsert) + Rows("?", "printf('%016x', i)", "x'00'") +
                                   " FROM n";
        sqlite3_stmt* statement = nullptr;
        Check(db, sqlite3_prepare_v2(db, insert.c_str(), -1, &statement, nullptr));
        const int64_t numbers[] = {f.entries, f.today, f.start, f.step, f.names};
        for (int k = 0; k < 5; ++k) sqlite3_bind_int64(statement, k + 1, numbers[k]);
        sqlite3_bind_text(statement, 6, f.day.c_str(), -1, SQLITE_TRANSIENT);
        // The statement is finalized before its result is checked: Check may throw, and
        // sqlite3_close refuses a connection with a statement still open.
        const int stepped = sqlite3_step(statement);
        sqlite3_finalize(statement);
        Check(db, stepped);
        Check(db, sqlite3_exec(db, (std::string(kDailyFirsts) + "; COMMIT").c_str(), nullptr,
                               nullptr, nullptr));
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

void FillPostgres(const std::string& url, const Figures& f) {
    pqxx::connection connection(url);
    pqxx::work transaction(connection);
    transaction.exec("DROP SCHEMA public CASCADE; CREATE SCHEMA public");
    transaction.exec(scores::kCreateSchemaVersion);
    for (const scores::Migration& step : scores::kMigrations)
        if (step.version <= kFilledSchemaVersion) {
            transaction.exec(step.postgres);
            transaction.exec_params(scores::kRecordSchemaVersion, step.version);
        }
    // The cast makes i 64 bits wide. As a 32-bit integer, i * 1299709 would overflow from i =
    // 1653.
    transaction.exec_params(std::string(kInsert) +
                                Rows("$", "lpad(to_hex(i), 16, '0')", "decode('00', 'hex')") +
                                " FROM generate_series(CAST(1 AS BIGINT), $1) AS i",
                            f.entries, f.today, f.start, f.step, f.names, f.day);
    transaction.exec(kDailyFirsts);
    transaction.commit();
    // VACUUM cannot run inside a transaction block, so it follows the commit. ANALYZE gives the
    // planner statistics of the filled tables.
    pqxx::nontransaction(connection).exec("VACUUM ANALYZE");
}

} // namespace

void FillTable(const std::string& database, const FilledTable& table) {
    const Figures figures = FiguresOf(table);
    // Besides the URL form, an equals sign marks a connection string of keywords, such as
    // "dbname=scores".
    if (database.rfind("postgresql:", 0) == 0 || database.find('=') != std::string::npos)
        FillPostgres(database, figures);
    else
        FillSqlite(database, figures);
}

} // namespace scores_testing
