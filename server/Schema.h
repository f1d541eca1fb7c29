#pragma once
// The table's schema, one step per version, in the dialect of each database: the same columns,
// keys and index in both. A store applies, in one transaction each, the steps after the
// version its schema_version table holds; a database never goes back to an older schema.
namespace scores {

struct Migration {
    int version;
    const char* sqlite;
    const char* postgres;
};

// The table in the order it is shown: best score first, of equal scores the earlier submission
// (the smaller id). The recording's hash is unique, so that a recording is stored once.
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
};

inline constexpr int kSchemaVersion =
    kMigrations[sizeof kMigrations / sizeof *kMigrations - 1].version;

} // namespace scores
