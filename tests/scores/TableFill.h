#pragma once
// A big table made at once, for measuring what a page and a rank cost as the table grows: rows
// written straight into an empty database by one statement, not submitted. The database gets
// the schema of kFilledSchemaVersion, the last one whose tables are all written here, and the
// service (or a store opened on it) migrates the rest, as it would an operator's old table.
//
//   - `entries` rounds, ids 1 upwards, spread evenly over the 364 days before `now`'s day, by
//     players "Player N" of a tenth as many names; scores multiples of 5 from -500 to 1,500,
//     about normally spread around 500; their recordings one byte each (a page never reads
//     them), each with a ticket and a play key of its own;
//   - of them the last `today` the daily rounds of `now`'s day, each of a name of its own
//     ("Daily N"), and so each name's first daily round of the day.
#include <cstdint>
#include <string>

namespace scores_testing {

inline constexpr int kFilledSchemaVersion = 4;

struct FilledTable {
    int64_t entries = 0;
    int64_t today = 0;
    int64_t now = 0; // seconds since 1970
};

// `database`: an SQLite file, or a PostgreSQL connection string ("postgresql://..."), whose
// tables are dropped first.
void FillTable(const std::string& database, const FilledTable& table);

} // namespace scores_testing
