#pragma once
// How an entry goes onto the tables it belongs to, and off them, in the transaction that stores
// or removes it (server/Schema.h, version 7): the whole table; its day's, where it is its name's
// first daily round of the day; its week's, where it is its name's best round of the week so
// far; each table's counts by score moved with it, and a line that leaves a table kept as a
// departure, so that the places of the lines after it stay right. The stores run the
// statements; this is what they run, and in which order: every transaction takes the counts'
// rows in the same order (the whole table's, the day's, the week's; a band's before its
// scores'), so that none waits for another that waits for it.
#include "server/ScoreStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scores {

// A line of a table, as the counts know it.
struct CountedLine {
    std::string board; // the table's key: "", "YYYY-MM-DD" or "YYYY-Www"
    int32_t score = 0;
    int64_t arrival = 0;
};

// The statements a store runs for PutOnTables and TakeOffTables, in its transaction.
class TableWriter {
  public:
    virtual ~TableWriter() = default;
    // Runs `sql` (kKeepDailyFirst, kKeepWeeklyBest or kReplaceWeeklyBest) for the entry `id` on
    // the table `board`; whether it changed a row.
    virtual bool keep(const char* sql, const std::string& board, const NewEntry& entry,
                      int64_t id) = 0;
    // The name's best of the week (board and score, arrival), held until the transaction ends.
    virtual std::optional<CountedLine> weeklyBest(const std::string& week,
                                                  const std::string& name) = 0;
    // kCountOnTable: a line of `score` onto `board` (`delta` 1) or off it (-1).
    virtual void count(const std::string& board, int32_t score, int delta) = 0;
    virtual void keepDeparture(const CountedLine& line) = 0;
};

// The week's table an entry of `submittedAt` (seconds since 1970) goes onto: "YYYY-Www".
std::string WeekOfSubmission(int64_t submittedAt);

// After the new entry `id` is stored: it onto its tables.
void PutOnTables(TableWriter& writer, const NewEntry& entry, int64_t id);

// After an entry was removed from these tables (its rows deleted): their counts and places.
void TakeOffTables(TableWriter& writer, const std::vector<CountedLine>& left);

} // namespace scores
