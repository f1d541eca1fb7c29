#include "server/TableQueries.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace scores {
namespace {

// The pieces of the statements, with {board} the table's key, {score} a score and {band} its
// band's lowest score.
//   the lines of the table above the score:
constexpr char kAbove[] =
    "((SELECT COALESCE(SUM(entries), 0) FROM score_counts WHERE board = {board} AND grain = 100"
    " AND low > {band}) + (SELECT COALESCE(SUM(entries), 0) FROM score_counts"
    " WHERE board = {board} AND grain = 1 AND low > {score} AND low < {band} + 100))";
//   the lines of a row's score before it ({row} its alias):
constexpr char kPlace[] =
    "({row}.arrival - (SELECT COUNT(*) FROM departures AS d WHERE d.board = {board}"
    " AND d.score = {row}.score AND d.arrival < {row}.arrival))";
//   the table's lines:
constexpr char kSize[] =
    "(SELECT COALESCE(SUM(entries), 0) FROM score_counts WHERE board = {board} AND grain = 100)";
//   a row's band, as BandOf works it out:
constexpr char kBandOfRow[] = "({row}.score - (({row}.score % 100 + 100) % 100))";
//   how often the entry of a page's line `p` was watched, looked up once the page is read:
constexpr char kWatched[] = "(SELECT w.watched FROM entries AS w WHERE w.id = p.id)";

// Each kind's rows ({rows}), their entry's id ({id}) and what picks its table's rows ({of}, a
// condition and AND). A page's lines come with the table's size and, last, the watches.
constexpr char kPage[] =
    "SELECT id, name, score, submitted_at, size, {watched} FROM (SELECT {id} AS id, name, score,"
    " submitted_at, {size} AS size FROM {rows} WHERE {of}1 = 1 ORDER BY score DESC, {id}"
    " LIMIT $2 OFFSET $3) AS p ORDER BY score DESC, id";
constexpr char kPageAfter[] =
    "SELECT id, name, score, submitted_at, {size}, {above} + COALESCE((SELECT {place} + 1"
    " FROM {rows} AS r WHERE {of}r.score = $2 AND r.{id} <= $3 ORDER BY r.{id} DESC LIMIT 1), 0),"
    " {watched} FROM (SELECT * FROM (SELECT {id} AS id, name, score, submitted_at FROM {rows}"
    " WHERE {of}score = $2 AND {id} > $3 ORDER BY {id} LIMIT $5) AS same UNION ALL"
    " SELECT * FROM (SELECT {id} AS id, name, score, submitted_at FROM {rows}"
    " WHERE {of}score < $2 ORDER BY score DESC, {id} LIMIT $5) AS below) AS p"
    " ORDER BY score DESC, id LIMIT $5";
constexpr char kSizeOf[] = "SELECT {size}";
constexpr char kStanding[] = "SELECT f.{id}, f.score, {above} + {place} + 1, {size} FROM {rows}"
                             " AS f WHERE {of}name = $2";
constexpr char kEntry[] =
    "SELECT id, name, score, submitted_at, {above} + {place} + 1, COALESCE(play_key, ''), {size}"
    " FROM entries AS e WHERE ticket = $1 OR play_key = $2"
    " ORDER BY CASE WHEN play_key = $2 THEN 0 ELSE 1 END LIMIT 1";

constexpr char kEntryById[] = "SELECT id, name, score, submitted_at, {above} + {place} + 1"
                              " FROM entries AS e WHERE id = $1";

using Words = std::initializer_list<std::pair<const char*, std::string>>;

// `text` with each of `words` replaced by its value, the later ones in what the earlier put in.
std::string Filled(std::string text, Words words) {
    for (const auto& [word, value] : words) {
        const std::string placeholder = word;
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    }
    return text;
}

// The pieces filled in for a table's rows, `row` standing for the row a rank is of, the band
// and score given for a cursor.
std::string Filled(const char* text, const std::string& row, const std::string& score,
                   const std::string& band, Words kind) {
    std::string filled = Filled(
        text,
        {{"{above}", kAbove}, {"{place}", kPlace}, {"{size}", kSize}, {"{watched}", kWatched}});
    filled = Filled(filled, {{"{score}", score}, {"{band}", band}, {"{row}", row}});
    return Filled(filled, kind);
}

// A kind's statements, made once.
class KindQueries {
  public:
    explicit KindQueries(Words kind, bool standing)
        : FPage(Filled(kPage, "", "", "", kind)),
          FPageAfter(Filled(kPageAfter, "r", "$2", "CAST($4 AS BIGINT)", kind)),
          FStanding(standing ? Filled(kStanding, "f", "f.score",
                                      Filled(kBandOfRow, {{"{row}", std::string("f")}}), kind)
                             : ""),
          FSize(Filled(kSizeOf, "", "", "", kind)), FQueries{FPage.c_str(), FPageAfter.c_str(),
                                                             FStanding.c_str(), FSize.c_str()} {}
    const TableQueries& queries() const { return FQueries; }

  private:
    std::string FPage, FPageAfter, FStanding, FSize;
    TableQueries FQueries;
};

} // namespace

const TableQueries& QueriesOf(TableKind kind) {
    static const KindQueries whole(
        {{"{board}", "$1"}, {"{rows}", "entries"}, {"{id}", "id"}, {"{of}", ""}}, false);
    static const KindQueries day({{"{board}", "$1"},
                                  {"{rows}", "daily_firsts"},
                                  {"{id}", "entry_id"},
                                  {"{of}", "day = $1 AND "}},
                                 true);
    static const KindQueries week({{"{board}", "$1"},
                                   {"{rows}", "weekly_bests"},
                                   {"{id}", "entry_id"},
                                   {"{of}", "week = $1 AND "}},
                                  true);
    return (kind == TableKind::Whole ? whole : kind == TableKind::Day ? day : week).queries();
}

namespace {

// A statement of one entry `e` of the whole table, with its rank.
std::string WholeTableEntry(const char* text) {
    return Filled(text, "e", "e.score", Filled(kBandOfRow, {{"{row}", std::string("e")}}),
                  {{"{board}", "''"}});
}

} // namespace

const char* EntryOfTicketOrPlayQuery() {
    static const std::string text = WholeTableEntry(kEntry);
    return text.c_str();
}

const char* EntryByIdQuery() {
    static const std::string text = WholeTableEntry(kEntryById);
    return text.c_str();
}

} // namespace scores
