#pragma once
// The statements that read the tables' pages and ranks, for each kind of table, in SQL both
// databases read. A line's rank comes from the counts of server/Schema.h (version 7): the lines
// of its table above its score (a sum over the bands of 100 points above its own, and over the
// scores above it in its band), plus its place among its equal scores (its arrival, less the
// departures before it), plus 1: some fifty rows at most read, however large the table. A page
// is one range of its table's index: from its start, skipping `offset` lines, or from right
// after a line's sort key.
namespace scores {

enum class TableKind {
    Whole, // every entry (`entries`)
    Day,   // each name's first daily round of a day (`daily_firsts`)
    Week,  // each name's best round of a week (`weekly_bests`)
};

struct TableQueries {
    // $1 the table's key ('' for the whole), $2 limit, $3 offset: the lines id, name, score,
    // submitted_at, each with the table's size, and last how often its entry was watched.
    const char* page;
    // $1 the table's key, $2 the score and $3 the id of the line the page follows, $4 the band of
    // that score (BandOf), $5 limit: the same, each with the number of lines up to and with that
    // line before the watches.
    const char* pageAfter;
    // $1 the day or week, $2 a name: its line's entry id, score, rank and the table's size.
    // (Empty for the whole table.)
    const char* standing;
    // $1 the table's key: its size, for a page without lines.
    const char* size;
};

const TableQueries& QueriesOf(TableKind kind);

// The entry played on a ticket ($1) or of a play ($2), that of the play first: id, name,
// score, submitted_at, its rank, its play's key ('' for an entry stored without one) and the
// whole table's size.
const char* EntryOfTicketOrPlayQuery();

// An entry by its id ($1): id, name, score, submitted_at and its rank.
const char* EntryByIdQuery();

} // namespace scores
