/*
 * Decides which tables a stored entry joins and runs the changes through the store's TableWriter.
 * The whole table counts every entry, the day's only one that keep accepts. When keep declines the
 * week's line, the score is compared with the best one held there.
 */
#include "server/CountedTables.h"

#include "server/Schema.h"
#include "server/UtcDays.h"

namespace scores {

std::string WeekOfSubmission(int64_t submittedAt) {
    return WeekText(DayOf(submittedAt));
}

void PutOnTables(TableWriter& writer, const NewEntry& entry, int64_t id) {
    writer.count("", entry.score, 1);
    if (!entry.day.empty() && writer.keep(kKeepDailyFirst, entry.day, entry, id))
        writer.count(entry.day, entry.score, 1);
    const std::string week = WeekOfSubmission(entry.submittedAt);
    if (writer.keep(kKeepWeeklyBest, week, entry, id)) {
        writer.count(week, entry.score, 1);
        return;
    }
    // Of equal scores the earlier stays: a round replaces the week's best only by beating it.
    const std::optional<CountedLine> best = writer.weeklyBest(week, entry.name);
    // Against a best of 500, a round of 500 stops here and one of 501 goes on.
    if (!best || entry.score <= best->score) return;
    TakeOffTables(writer, {*best});
    writer.keep(kReplaceWeeklyBest, week, entry, id);
    writer.count(week, entry.score, 1);
}

void TakeOffTables(TableWriter& writer, const std::vector<CountedLine>& left) {
    for (const CountedLine& line : left) {
        writer.count(line.board, line.score, -1);
        writer.keepDeparture(line);
    }
}

} // namespace scores
