// The table's storage through its one interface, for both databases: order and ranks, one
// entry per ticket, recordings kept with their entries, a day's table, removal for good, the
// tickets' secret made once, the schema created, migrated and kept across reopening, and many
// writers at once. PostgreSQL runs where ZANDREL_TEST_POSTGRES_URL names a server
// (scripts/test-scores starts one).
#include "server/ScoreStore.h"
#include "server/Schema.h"
#include "server/TicketDesk.h"
#include "server/UtcDays.h"

#include <gtest/gtest.h>
#include <pqxx/pqxx>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

using namespace scores;
namespace fs = std::filesystem;

namespace {

// Null when the variable is not set; SetUp skips the PostgreSQL tests then, before anything uses
// the address.
const char* PostgresUrl() {
    return std::getenv("ZANDREL_TEST_POSTGRES_URL");
}

// An empty database of one kind, opened as often as a test asks.
class StoreTest : public testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            if (!PostgresUrl()) GTEST_SKIP() << "ZANDREL_TEST_POSTGRES_URL is not set";
            pqxx::connection connection(PostgresUrl());
            pqxx::work transaction(connection);
            // Every table of every schema, whichever made it.
            transaction.exec("DROP SCHEMA public CASCADE; CREATE SCHEMA public");
            transaction.commit();
        } else {
            FFolder = fs::temp_directory_path() /
                      ("zandrel-store-" + std::to_string(::getpid()) + "-" +
                       testing::UnitTest::GetInstance()->current_test_info()->name());
            fs::remove_all(FFolder);
            fs::create_directories(FFolder);
        }
    }
    void TearDown() override {
        if (!FFolder.empty()) fs::remove_all(FFolder);
    }
    std::unique_ptr<ScoreStore> open() {
        if (GetParam() == "postgresql") return OpenPostgresStore(PostgresUrl(), 4);
        return OpenSqliteStore((FFolder / "scores.db").string());
    }

    fs::path FFolder;
};

// An entry whose recording and replay are named after the player: each name another round.
NewEntry Entry(const std::string& name, int32_t score, int64_t submittedAt = 1765800000) {
    // The digest, the hash and the ticket all follow from the name, so two calls with one name
    // make the same round twice, even with different scores. A score of 560 gives 28 hits.
    NewEntry entry;
    entry.name = name;
    entry.score = score;
    entry.shots = 40;
    entry.hits = score / 20;
    entry.frames = 5455;
    entry.digest = "digest of " + name;
    entry.gameVersion = "1.0.0";
    entry.submittedAt = submittedAt;
    entry.recordingHash = "hash of " + name;
    entry.recording = std::vector<uint8_t>(name.begin(), name.end());
    entry.recording.push_back(0); // a zero byte, kept as the rest
    entry.ticket = "ticket of " + name;
    return entry;
}

// Here the ticket sets the hash, so one player can have several rounds in a day. The digest still
// follows from the name: Ada's two daily rounds share it, and the store is expected to keep both.
NewEntry DailyEntry(const std::string& name, int32_t score, const std::string& day,
                    const std::string& ticket) {
    NewEntry entry = Entry(name, score);
    entry.day = day;
    entry.ticket = ticket;
    entry.recordingHash = "hash of " + ticket;
    return entry;
}

// Runs SQL on the test's database, beside the store.
void Execute(const std::string& kind, const fs::path& folder, const std::string& sql) {
    // The SQL may hold several statements separated by semicolons; both branches run them all. For
    // SQLite, opening creates the file when it is not there yet, so this also works before the
    // first open().
    if (kind == "postgresql") {
        pqxx::connection connection(PostgresUrl());
        pqxx::work transaction(connection);
        transaction.exec(sql);
        transaction.commit();
        return;
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "scores.db").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

std::vector<std::string> Names(const std::vector<TableEntry>& lines) {
    std::vector<std::string> names;
    for (const TableEntry& line : lines) names.push_back(line.name);
    return names;
}

// 2026-12-28 00:00 UTC, the Monday that begins 2026-W53.
constexpr int64_t kMonday = 1798416000;

// The tables as they must be after a run of rounds stored and taken off, worked out the plain
// way: every line of each table, in the order of its ranks.
class ExpectedTables {
  public:
    struct Line {
        int64_t id;
        std::string name;
        int32_t score;
    };

    void stored(int64_t id, const NewEntry& entry) {
        const Line line{id, entry.name, entry.score};
        FTables[""].push_back(line);
        if (!entry.day.empty() && !find(entry.day, entry.name)) FTables[entry.day].push_back(line);
        const std::string week = WeekText(DayOf(entry.submittedAt));
        if (Line* best = find(week, entry.name)) {
            if (entry.score > best->score) *best = line; // of equal scores, the earlier stays
        } else {
            FTables[week].push_back(line);
        }
    }
    void removed(int64_t id) {
        for (auto& [board, lines] : FTables)
            std::erase_if(lines, [id](const Line& line) { return line.id == id; });
    }
    // Each table's key and its lines, best first.
    std::map<std::string, std::vector<Line>> tables() const {
        std::map<std::string, std::vector<Line>> sorted = FTables;
        for (auto& [board, lines] : sorted)
            std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
                return a.score != b.score ? a.score > b.score : a.id < b.id;
            });
        return sorted;
    }

  private:
    Line* find(const std::string& board, const std::string& name) {
        for (Line& line : FTables[board])
            if (line.name == name) return &line;
        return nullptr;
    }
    std::map<std::string, std::vector<Line>> FTables;
};

TablePage PageOf(const std::string& board, int limit, int64_t offset,
                 std::optional<SortKey> after = std::nullopt) {
    TablePage page{.limit = limit, .offset = offset, .after = after};
    (board.size() == 10 ? page.day : page.week) = board;
    return page;
}

// The ticket of the entry `id`: where rounds were stored one at a time on a fresh table, the
// round numbered as the entry.
using TicketOfEntry = std::function<std::string(int64_t id)>;
std::string TicketOfRound(int64_t id) {
    return "ticket " + std::to_string(id);
}

// A table read from the store as `lines` says: each page, by offset and after the last line of
// the page before, its lines, ranks and the table's size; after keys of lines that are not
// there; and each entry's rank, each day's standings.
void ExpectTable(ScoreStore& store, const std::string& board,
                 const std::vector<ExpectedTables::Line>& lines,
                 const TicketOfEntry& ticketOf = TicketOfRound) {
    {
        SCOPED_TRACE("the table '" + board + "'");
        const int64_t size = static_cast<int64_t>(lines.size());
        constexpr int kLimit = 7;
        std::optional<SortKey> after;
        for (int64_t first = 0; first <= size; first += kLimit) {
            const TableLines byOffset = store.page(PageOf(board, kLimit, first));
            const TableLines byKey = store.page(PageOf(board, kLimit, 0, after));
            for (const TableLines* page : {&byOffset, &byKey}) {
                EXPECT_EQ(page->size, size);
                ASSERT_EQ(page->entries.size(),
                          static_cast<size_t>(std::min<int64_t>(kLimit, size - first)))
                    << "the page from " << first << (page == &byKey ? " after a line" : "");
                for (size_t i = 0; i < page->entries.size(); ++i) {
                    const ExpectedTables::Line& line = lines[static_cast<size_t>(first) + i];
                    EXPECT_EQ(page->entries[i].id, line.id) << first + int64_t(i);
                    EXPECT_EQ(page->entries[i].rank, first + int64_t(i) + 1) << line.id;
                    EXPECT_EQ(page->entries[i].score, line.score);
                    EXPECT_EQ(page->entries[i].name, line.name);
                }
            }
            if (!byKey.entries.empty())
                after = SortKey{byKey.entries.back().score, byKey.entries.back().id};
        }
        // After a key of no line: the lines below it.
        for (const SortKey key : {SortKey{100, 1'000'000}, SortKey{-5, 0}, SortKey{101, 3},
                                  SortKey{INT32_MAX, 1}, SortKey{INT32_MIN, 1}}) {
            const auto below = std::find_if(lines.begin(), lines.end(), [&](const auto& line) {
                return line.score < key.score || (line.score == key.score && line.id > key.id);
            });
            const TableLines page = store.page(PageOf(board, 3, 0, key));
            ASSERT_EQ(page.entries.size(), std::min<size_t>(3, size_t(lines.end() - below)))
                << key.score << ":" << key.id;
            if (!page.entries.empty()) {
                EXPECT_EQ(page.entries[0].id, below->id);
                EXPECT_EQ(page.entries[0].rank, below - lines.begin() + 1);
            }
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            if (board.empty()) {
                const std::optional<TableEntry> entry = store.findByTicket(ticketOf(lines[i].id));
                ASSERT_TRUE(entry);
                EXPECT_EQ(entry->rank, int64_t(i) + 1) << lines[i].id;
                EXPECT_EQ(entry->tableSize, size);
            } else if (board.size() == 10) {
                const std::optional<DayStanding> standing = store.dayStanding(board, lines[i].name);
                ASSERT_TRUE(standing);
                EXPECT_EQ(standing->entryId, lines[i].id);
                EXPECT_EQ(standing->rank, int64_t(i) + 1);
                EXPECT_EQ(standing->entries, size);
            }
        }
    }
}

void ExpectTables(ScoreStore& store, const ExpectedTables& expected) {
    for (const auto& [board, lines] : expected.tables()) ExpectTable(store, board, lines);
}

// Every line of a table, read in pages from offsets: the lines in the order of the table's index,
// whatever its counts say.
std::vector<ExpectedTables::Line> LinesOf(ScoreStore& store, const std::string& board) {
    std::vector<ExpectedTables::Line> lines;
    for (int64_t offset = 0;; offset += 100) {
        const TableLines page = store.page(PageOf(board, 100, offset));
        for (const TableEntry& line : page.entries)
            lines.push_back({line.id, line.name, line.score});
        if (page.entries.size() < 100) return lines;
    }
}

// A round of its own: its ticket, recording, digest and play named after its number (the
// entry's id, where the test stores rounds one at a time on a fresh table).
NewEntry Round(int64_t number, const std::string& name, int32_t score, int64_t submittedAt,
               bool daily) {
    NewEntry entry = Entry(name, score, submittedAt);
    entry.ticket = "ticket " + std::to_string(number);
    entry.recordingHash = "hash " + std::to_string(number);
    entry.digest = "digest " + std::to_string(number);
    entry.playKey = "play " + std::to_string(number);
    if (daily) entry.day = DayText(DayOf(submittedAt));
    return entry;
}

} // namespace

// The rank on arrival counts the entries already there. Cy's 560 comes after Ada's equal score and
// behind Bo, so it is third; Fay's 900 falls in behind Bo's and is second. Ed has a negative score
// and Fay a name beyond ASCII, and both must come back unchanged.
TEST_P(StoreTest, BestScoresComeFirstAndEqualScoresInTheOrderTheyCame) {
    auto store = open();
    struct Step {
        const char* name;
        int32_t score;
        int64_t rankOnArrival;
    };
    const Step steps[] = {{"Ada", 560, 1}, {"Bo", 900, 1}, {"Cy", 560, 3},
                          {"Di", 700, 2},  {"Ed", -20, 5}, {"Fay §", 900, 2}};
    for (const Step& step : steps) {
        const StoredRound stored = store->add(Entry(step.name, step.score));
        EXPECT_FALSE(stored.alreadyThere) << step.name;
        EXPECT_EQ(stored.entry.rank, step.rankOnArrival) << step.name;
        EXPECT_EQ(stored.entry.name, step.name);
        EXPECT_EQ(stored.entry.score, step.score);
    }
    const std::vector<TableEntry> all = store->table(100, 0);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"Bo", "Fay §", "Di", "Ada", "Cy", "Ed"}));
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].rank, int64_t(i) + 1);
    EXPECT_EQ(all[0].submittedAt, 1765800000);

    // Two entries after skipping three: Bo, Fay and Di are passed over. The rank is the place in
    // the whole table, so the page starts at 4, not at 1. An offset equal to the number of entries
    // gives an empty page.
    const std::vector<TableEntry> page = store->table(2, 3);
    EXPECT_EQ(Names(page), (std::vector<std::string>{"Ada", "Cy"}));
    EXPECT_EQ(page[0].rank, 4);
    EXPECT_TRUE(store->table(10, 6).empty());
}

TEST_P(StoreTest, ATicketsRoundIsStoredOnceAndKeptWithItsEntry) {
    auto store = open();
    const StoredRound first = store->add(Entry("Ada", 560));
    // Another recording of the same ticket (a copy renamed, padded, with another summary).
    NewEntry copy = Entry("Ada", 560, 1765900000);
    // Changed after Entry has derived the rest, so the ticket is still "ticket of Ada" while the
    // name, the file hash and the time differ. The answer has to be the first entry as it was
    // stored, and the table must not grow.
    copy.name = "Copier";
    copy.recordingHash = "hash of the copy";
    const StoredRound second = store->add(copy);
    EXPECT_TRUE(second.alreadyThere);
    EXPECT_EQ(second.entry.id, first.entry.id);
    EXPECT_EQ(second.entry.name, "Ada");
    EXPECT_EQ(second.entry.submittedAt, 1765800000); // the first submission's
    EXPECT_EQ(store->table(100, 0).size(), 1u);

    ASSERT_TRUE(store->findByTicket("ticket of Ada"));
    EXPECT_EQ(store->findByTicket("ticket of Ada")->id, first.entry.id);
    EXPECT_FALSE(store->findByTicket("ticket of nobody"));
    // Compared byte for byte with its final zero, which storage that treated the recording as text
    // could lose.
    EXPECT_EQ(store->recording(first.entry.id), Entry("Ada", 560).recording);
    EXPECT_FALSE(store->recording(first.entry.id + 1000));

    // The result tells whether there was something to remove, so the second call gives false. The
    // recording goes together with its entry.
    EXPECT_TRUE(store->remove(first.entry.id, 1765900000));
    EXPECT_FALSE(store->remove(first.entry.id, 1765900000));
    EXPECT_FALSE(store->recording(first.entry.id));
    EXPECT_TRUE(store->table(100, 0).empty());
}

// One try a name: a later daily round of the same name is a round for the whole table, and
// leaves the day's table as it was.
TEST_P(StoreTest, ADaysTableHoldsEachNamesFirstDailyRoundOfThatDay) {
    auto store = open();
    store->add(DailyEntry("Ada", 500, "2026-12-15", "t1"));
    store->add(DailyEntry("Bo", 600, "2026-12-15", "t2"));
    store->add(DailyEntry("Ada", 700, "2026-12-15", "t3")); // better, and not counted today
    store->add(DailyEntry("Bo", 400, "2026-12-15", "t4"));
    store->add(DailyEntry("Cy", 900, "2026-12-16", "t5"));
    store->add(Entry("Di", 800)); // not a daily round

    const std::vector<TableEntry> day = store->dayTable("2026-12-15", 10, 0);
    EXPECT_EQ(Names(day), (std::vector<std::string>{"Bo", "Ada"}));
    ASSERT_EQ(day.size(), 2u);
    EXPECT_EQ(day[0].score, 600);
    EXPECT_EQ(day[1].score, 500);
    EXPECT_EQ(day[1].rank, 2);
    EXPECT_EQ(day[1].id, store->findByTicket("t1")->id);
    EXPECT_EQ(Names(store->dayTable("2026-12-15", 1, 1)), std::vector<std::string>{"Ada"});
    EXPECT_EQ(Names(store->dayTable("2026-12-16", 10, 0)), std::vector<std::string>{"Cy"});
    EXPECT_TRUE(store->dayTable("2026-12-14", 10, 0).empty());
    // The whole table takes daily rounds like any other.
    EXPECT_EQ(store->table(100, 0).size(), 6u);

    // How each name stands on its day: its first round's score, rank and the day's entries.
    const std::optional<DayStanding> ada = store->dayStanding("2026-12-15", "Ada");
    ASSERT_TRUE(ada);
    EXPECT_EQ(ada->entryId, store->findByTicket("t1")->id);
    EXPECT_EQ(ada->score, 500);
    EXPECT_EQ(ada->rank, 2);
    EXPECT_EQ(ada->entries, 2);
    EXPECT_EQ(store->dayStanding("2026-12-16", "Cy")->rank, 1);
    EXPECT_FALSE(store->dayStanding("2026-12-16", "Ada"));
    EXPECT_FALSE(store->dayStanding("2026-12-15", "Di"));

    // A first round taken off the table leaves the day's table with it.
    ASSERT_TRUE(store->remove(store->findByTicket("t2")->id, 1765900000));
    EXPECT_EQ(Names(store->dayTable("2026-12-15", 10, 0)), std::vector<std::string>{"Ada"});
    EXPECT_EQ(store->dayStanding("2026-12-15", "Ada")->rank, 1);
}

// A play is stored once, whatever its ticket: a copy on another ticket finds the first entry,
// and its play's key comes back with it.
TEST_P(StoreTest, APlayIsStoredOnceWhateverItsTicket) {
    auto store = open();
    NewEntry first = DailyEntry("Ada", 560, "2026-12-15", "t1");
    first.playKey = "play of Ada";
    const StoredRound stored = store->add(first);
    EXPECT_FALSE(stored.alreadyThere);
    EXPECT_EQ(stored.entry.playKey, "play of Ada");

    NewEntry copy = DailyEntry("Copier", 560, "2026-12-15", "t2");
    copy.playKey = "play of Ada";
    const StoredRound again = store->add(copy);
    EXPECT_TRUE(again.alreadyThere);
    EXPECT_EQ(again.entry.id, stored.entry.id);
    EXPECT_EQ(again.entry.name, "Ada");
    EXPECT_EQ(again.entry.playKey, "play of Ada");
    EXPECT_EQ(Names(store->table(10, 0)), std::vector<std::string>{"Ada"});
    EXPECT_EQ(Names(store->dayTable("2026-12-15", 10, 0)), std::vector<std::string>{"Ada"});

    // Looked for by its ticket or its play, the play's entry first.
    EXPECT_EQ(store->findRound("t2", "play of Ada")->id, stored.entry.id);
    EXPECT_EQ(store->findRound("t1", "another play")->playKey, "play of Ada");
    EXPECT_FALSE(store->findRound("t2", "another play"));
    EXPECT_EQ(store->findByTicket("t1")->id, stored.entry.id);

    // Removed, the play stays removed on any ticket.
    EXPECT_FALSE(store->entryWasRemoved(stored.entry.id));
    ASSERT_TRUE(store->remove(stored.entry.id, 1765900000));
    EXPECT_TRUE(store->entryWasRemoved(stored.entry.id));
    EXPECT_FALSE(store->entryWasRemoved(stored.entry.id + 1));
    EXPECT_TRUE(store->wasRemoved("t9", "play of Ada"));
    EXPECT_FALSE(store->wasRemoved("t9", "another play"));
    NewEntry onAnotherTicket = DailyEntry("Copier", 560, "2026-12-15", "t3");
    onAnotherTicket.playKey = "play of Ada";
    EXPECT_TRUE(store->add(onAnotherTicket).removed);
    EXPECT_TRUE(store->table(10, 0).empty());
}

// A name's best round of each ISO week (UTC): of equal scores the earlier; a better one takes its
// place. An entry taken off the table leaves its week's table, and its name comes back with its
// next round of the week.
TEST_P(StoreTest, AWeeksTableHoldsEachNamesBestRoundOfThatWeek) {
    auto store = open();
    const struct {
        const char* name;
        int32_t score;
        int64_t at; // seconds after 2026-12-28 00:00 UTC, a Monday
    } rounds[] = {
        {"Ada", 500, 10},       {"Ada", 700, 86400},
        {"Ada", 600, 90000},    {"Ada", 700, 100000},
        {"Bo", 650, 200000},    {"Bo", 900, -1},
        {"Cy", 300, 7 * 86400}, {"Cy", -20, 6 * 86400 + 86399},
    };
    int64_t number = 0;
    for (const auto& round : rounds)
        store->add(Round(++number, round.name, round.score, kMonday + round.at, false));
    const auto lines = [&](const char* week) {
        std::vector<std::pair<std::string, int32_t>> lines;
        for (const TableEntry& line : store->weekTable(week, 10, 0))
            lines.emplace_back(line.name, line.score);
        return lines;
    };
    using Lines = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(lines("2026-W53"), (Lines{{"Ada", 700}, {"Bo", 650}, {"Cy", -20}}));
    EXPECT_EQ(store->weekTable("2026-W53", 10, 0)[0].id, store->findByTicket("ticket 2")->id)
        << "of Ada's two 700s, the earlier";
    EXPECT_EQ(lines("2026-W52"), (Lines{{"Bo", 900}}));
    EXPECT_EQ(lines("2027-W01"), (Lines{{"Cy", 300}}));
    EXPECT_TRUE(lines("2026-W51").empty());
    EXPECT_EQ(store->page(PageOf("2026-W53", 10, 0)).size, 3);
    EXPECT_EQ(store->table(100, 0).size(), 8u) << "the whole table takes every round";

    ASSERT_TRUE(store->remove(store->findByTicket("ticket 2")->id, kMonday + 300000));
    EXPECT_EQ(lines("2026-W53"), (Lines{{"Bo", 650}, {"Cy", -20}}));
    store->add(Round(++number, "Ada", 550, kMonday + 300000, false));
    EXPECT_EQ(lines("2026-W53"), (Lines{{"Bo", 650}, {"Ada", 550}, {"Cy", -20}}));
    EXPECT_EQ(store->page(PageOf("2026-W53", 10, 0)).size, 3);
}

// Rounds stored and taken off at random, on the whole table, days and weeks, with equal scores,
// negative ones and scores on both sides of a band's edge: every page and rank the counts give
// is the one every line in order gives.
TEST_P(StoreTest, PagesAndRanksFromTheCountsAreThoseOfEveryLineInOrder) {
    auto store = open();
    ExpectedTables expected;
    std::mt19937 random(2027);
    const int32_t scores[] = {-120, -100, -20, -5, 0, 5, 95, 99, 100, 105, 195, 560};
    const char* names[] = {"Ada", "Bo", "Cy", "Di", "Ed", "Fay"};
    std::vector<int64_t> present;
    for (int64_t number = 1; number <= 240; ++number) {
        // From the Friday before 2026-W53 to its Friday: two weeks, eight days.
        const int64_t at = kMonday - 3 * 86400 + int64_t(random() % (7 * 86400));
        const NewEntry round =
            Round(number, names[random() % 6], scores[random() % 12], at, random() % 5 < 2);
        const StoredRound stored = store->add(round);
        ASSERT_FALSE(stored.alreadyThere);
        expected.stored(stored.entry.id, round);
        present.push_back(stored.entry.id);
        if (number % 12 == 0) {
            const size_t gone = random() % present.size();
            ASSERT_TRUE(store->remove(present[gone], at));
            expected.removed(present[gone]);
            present.erase(present.begin() + static_cast<std::ptrdiff_t>(gone));
        }
        if (number == 120) ExpectTables(*store, expected);
    }
    ExpectTables(*store, expected);
}

// Rounds of a few scores and names at once from many threads and two stores, as from two
// processes: every table's counts still agree with its lines, whatever order the rounds came in.
TEST_P(StoreTest, RoundsOfEqualScoresFromManyWritersAtOnceKeepTheirPlaces) {
    auto store = open();
    auto otherProcess = open();
    constexpr int kThreads = 8, kEach = 12;
    std::vector<std::thread> threads;
    std::mutex numbersLock;
    std::map<int64_t, int64_t> numbers; // of the entries' rounds
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const int64_t number = t * kEach + i + 1;
                const int32_t score = 500 + 5 * int32_t((t + i) % 3) + (i % 4 == 0 ? 100 : 0);
                const int64_t id = (t % 2 ? *store : *otherProcess)
                                       .add(Round(number, "P" + std::to_string((t + i) % 4), score,
                                                  kMonday + number, i % 2 == 0))
                                       .entry.id;
                std::lock_guard lock(numbersLock);
                numbers[id] = number;
            }
        });
    for (std::thread& thread : threads) thread.join();
    const auto ticketOf = [&](int64_t id) { return TicketOfRound(numbers.at(id)); };
    ASSERT_EQ(LinesOf(*store, "").size(), size_t(kThreads * kEach));
    for (const std::string board : {"", "2026-12-28", "2026-W53"}) {
        const std::vector<ExpectedTables::Line> lines = LinesOf(*store, board);
        ExpectTable(*store, board, lines, ticketOf);
        std::set<std::string> names;
        for (const ExpectedTables::Line& line : lines) names.insert(line.name);
        if (!board.empty()) {
            EXPECT_EQ(names.size(), lines.size()) << "a line a name";
        }
    }
    // A name's best of the week is its best round.
    const std::vector<ExpectedTables::Line> all = LinesOf(*store, "");
    for (const ExpectedTables::Line& best : LinesOf(*store, "2026-W53"))
        for (const ExpectedTables::Line& line : all) {
            if (line.name == best.name) {
                EXPECT_LE(line.score, best.score) << best.name;
            }
        }
}

// Every ticket dealt is kept with its client and counted as an attempt; a round taken counts
// as a round and marks its ticket used; a ticket handed back is no new attempt; and tickets a
// day past their expiry are forgotten, their counts kept.
TEST_P(StoreTest, TicketsAreKeptAndCountedAsAttempts) {
    auto store = open();
    constexpr int64_t kNow = 1765800000, kDay = kNow / 86400;
    const auto ticket = [](const std::string& id, uint32_t seed, int64_t issuedAt) {
        return KeptTicket{id, "text of " + id, seed, false, issuedAt, issuedAt, issuedAt + 1800};
    };
    const auto dealt = [&](const std::string& client, int64_t now, const KeptTicket& given) {
        ClientTickets seen;
        const KeptTicket answer = store->deal(client, false, now, [&](const ClientTickets& held) {
            seen = held;
            return given;
        });
        EXPECT_EQ(answer.id, given.id);
        return seen;
    };
    EXPECT_TRUE(dealt("198.51.100.1", kNow, ticket("a", 10, kNow)).unused.empty());
    const ClientTickets second = dealt("198.51.100.1", kNow + 5, ticket("b", 10, kNow + 5));
    ASSERT_EQ(second.unused.size(), 1u);
    EXPECT_EQ(second.unused[0].id, "a");
    EXPECT_EQ(second.unused[0].text, "text of a");
    EXPECT_EQ(second.unused[0].seed, 10u);
    EXPECT_EQ(second.unused[0].expiresAt, kNow + 1800);
    EXPECT_EQ(second.latest->id, "a");
    EXPECT_TRUE(dealt("198.51.100.2", kNow + 6, ticket("c", 12, kNow + 6)).unused.empty())
        << "another client's tickets are its own";
    // "a" handed back: no new attempt.
    dealt("198.51.100.1", kNow + 7, ticket("a", 10, kNow));
    // A daily ticket is dealt without a look at the client's.
    store->deal("198.51.100.1", true, kNow + 8, [&](const ClientTickets& held) {
        EXPECT_TRUE(held.unused.empty());
        return KeptTicket{"d", "text of d", 11, true, kNow + 8, kNow + 8, kNow + 8 + 1800};
    });
    EXPECT_EQ(store->attempts(kDay).dayAttempts, 4);

    NewEntry round = Entry("Ada", 560, kNow + 100);
    round.ticket = "a";
    store->add(round);
    const ClientTickets afterRound = dealt("198.51.100.1", kNow + 101, ticket("e", 14, kNow + 101));
    ASSERT_EQ(afterRound.unused.size(), 1u);
    EXPECT_EQ(afterRound.unused[0].id, "b") << "a used ticket is no more unused";
    EXPECT_EQ(afterRound.latest->id, "b");
    // Unused tickets past their expiry are not held.
    EXPECT_EQ(dealt("198.51.100.2", kNow + 1900, ticket("f", 16, kNow + 1900)).unused.size(), 0u);

    AttemptCounts counts = store->attempts(kDay);
    EXPECT_EQ(counts.dayAttempts, 6);
    EXPECT_EQ(counts.dayRounds, 1);
    EXPECT_EQ(counts.attempts, 6);
    EXPECT_EQ(counts.rounds, 1);
    EXPECT_EQ(store->attempts(kDay + 1).dayAttempts, 0);

    // Two days later the old tickets are forgotten, and the counts stay.
    const int64_t later = kNow + 2 * 86400;
    const ClientTickets forgotten = dealt("198.51.100.1", later, ticket("g", 18, later));
    EXPECT_TRUE(forgotten.unused.empty());
    EXPECT_FALSE(forgotten.latest);
    counts = store->attempts(later / 86400);
    EXPECT_EQ(counts.dayAttempts, 1);
    EXPECT_EQ(counts.attempts, 7);
    EXPECT_EQ(counts.rounds, 1);
}

// A client's deals run one at a time, whichever connection or process makes them: dealt from
// many threads at once, and two stores as two processes would, a client's unused tickets all
// carry one seed.
TEST_P(StoreTest, AClientsDealsRunOneAtATime) {
    auto store = open();
    auto otherProcess = open();
    const TicketOffice office(std::vector<uint8_t>(32, 7));
    constexpr int64_t kNow = 1765800000;
    constexpr int kThreads = 8, kEach = 5;
    std::vector<std::thread> threads;
    std::mutex seedsLock;
    std::set<uint32_t> seeds;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            ScoreStore& dealer = t % 2 ? *store : *otherProcess;
            for (int i = 0; i < kEach; ++i) {
                const KeptTicket ticket =
                    dealer.deal("198.51.100.7", false, kNow, [&](const ClientTickets& held) {
                        return DealtTicket(ChooseDeal(held, kNow), office, kNow);
                    });
                std::lock_guard lock(seedsLock);
                seeds.insert(ticket.seed);
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(seeds.size(), 1u);
    EXPECT_EQ(store->attempts(kNow / 86400).dayAttempts, kThreads * kEach);
}

// The argument is only a proposal: the first one is stored, and later calls return the stored
// secret whatever they propose. Were it otherwise, tickets signed by one process would not hold in
// another.
TEST_P(StoreTest, TheTicketSecretIsMadeOnceAndTheSameForEveryProcess) {
    const std::vector<uint8_t> made(32, 0xA5), other(32, 0x5A);
    auto first = open();
    EXPECT_EQ(first->ticketSecret(made), made);
    auto second = open(); // another process on the same database
    EXPECT_EQ(second->ticketSecret(other), made);
    EXPECT_EQ(first->ticketSecret(other), made);
}

TEST_P(StoreTest, ATableOfTheFirstSchemaKeepsItsEntriesAndTakesTickets) {
    const bool postgres = GetParam() == "postgresql";
    // Builds a database at version 1 by hand, before any store opens it, with one entry written
    // without a ticket or a day. The INSERT follows the migration's text directly, so that text
    // has to end with a semicolon.
    Execute(GetParam(), FFolder,
            std::string(kCreateSchemaVersion) + ";" +
                (postgres ? kMigrations[0].postgres : kMigrations[0].sqlite) +
                "INSERT INTO schema_version (version) VALUES (1);"
                "INSERT INTO entries (name, score, shots, hits, frames, digest, game_version,"
                " submitted_at, recording_hash, recording) VALUES"
                " ('Old', 300, 20, 10, 5455, 'digest', '1.0.0', 1765000000, 'old hash', 'x');");
    // Opening brings the schema up to date. The old entry keeps its place by score, 300 between
    // 560 and 100, and having no day it stays out of the day tables.
    auto store = open();
    EXPECT_EQ(store->schemaVersion(), kSchemaVersion);
    store->add(Entry("Ada", 560));
    store->add(Entry("Bo", 100));
    EXPECT_EQ(Names(store->table(10, 0)), (std::vector<std::string>{"Ada", "Old", "Bo"}));
    EXPECT_TRUE(store->dayTable("2026-12-15", 10, 0).empty());
}

// Version 3's table, its daily rounds among its entries: the day's table comes from the names'
// first daily rounds, each old round counts as an attempt and a round of its day, and an old
// entry, stored without a play's key, is still found by its ticket and stays readable.
TEST_P(StoreTest, ATableOfTheThirdSchemaKeepsItsDailyRoundsAndCountsItsRounds) {
    const bool postgres = GetParam() == "postgresql";
    std::string schema = std::string(kCreateSchemaVersion) + ";";
    for (int step = 0; step < 3; ++step)
        schema += postgres ? kMigrations[step].postgres : kMigrations[step].sqlite;
    constexpr int64_t kDay = 1765800000 / 86400;
    const auto old = [](const char* name, int score, const char* day, int64_t at,
                        const char* ticket) {
        return std::string("INSERT INTO entries (name, score, shots, hits, frames, digest,"
                           " game_version, submitted_at, recording_hash, recording, ticket, day)"
                           " VALUES ('") +
               name + "', " + std::to_string(score) + ", 20, 10, 5455, 'digest of " + ticket +
               "', '1.0.0', " + std::to_string(at) + ", 'hash of " + ticket + "', 'x', '" + ticket +
               "', '" + day + "');";
    };
    Execute(GetParam(), FFolder,
            schema + "INSERT INTO schema_version (version) VALUES (1), (2), (3);" +
                old("Ada", 300, "2026-12-15", kDay * 86400 + 10, "t1") +
                old("Ada", 900, "2026-12-15", kDay * 86400 + 20, "t2") +
                old("Bo", 500, "2026-12-15", kDay * 86400 + 30, "t3") +
                old("Cy", 700, "", (kDay + 1) * 86400 + 40, "t4"));
    auto store = open();
    EXPECT_EQ(store->schemaVersion(), kSchemaVersion);
    const std::vector<TableEntry> day = store->dayTable("2026-12-15", 10, 0);
    EXPECT_EQ(Names(day), (std::vector<std::string>{"Bo", "Ada"}));
    EXPECT_EQ(day[1].score, 300) << "Ada's first daily round, not her best";
    EXPECT_EQ(store->dayStanding("2026-12-15", "Ada")->rank, 2);
    EXPECT_EQ(Names(store->table(10, 0)), (std::vector<std::string>{"Ada", "Cy", "Bo", "Ada"}));

    AttemptCounts counts = store->attempts(kDay);
    EXPECT_EQ(counts.dayAttempts, 3);
    EXPECT_EQ(counts.dayRounds, 3);
    EXPECT_EQ(counts.attempts, 4);
    EXPECT_EQ(counts.rounds, 4);

    const std::optional<TableEntry> first = store->findByTicket("t1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->playKey, "");
    EXPECT_EQ(store->recording(first->id), (std::vector<uint8_t>{'x'}));
    // New rounds go on beside them, counted.
    NewEntry round = DailyEntry("Di", 800, "2026-12-15", "t5");
    round.playKey = "play of Di";
    round.submittedAt = kDay * 86400 + 50;
    store->add(round);
    EXPECT_EQ(Names(store->dayTable("2026-12-15", 10, 0)),
              (std::vector<std::string>{"Di", "Bo", "Ada"}));
    counts = store->attempts(kDay);
    EXPECT_EQ(counts.dayRounds, 4);
    EXPECT_EQ(counts.rounds, 5);
}

// The schema's step that counts the watches: a table of the step before keeps its entries, each
// watched no time yet, and every watch counts once, on the whole table and the day's.
TEST_P(StoreTest, ATableGainsTheWatchCountsAndEveryWatchCountsOnce) {
    const bool postgres = GetParam() == "postgresql";
    std::string before = std::string(kCreateSchemaVersion) + ";";
    std::string lastStep;
    for (const Migration& step : kMigrations) {
        if (step.version < 4) before += postgres ? step.postgres : step.sqlite;
        if (step.version == 4) lastStep = postgres ? step.postgres : step.sqlite;
    }
    // An entry of the table before, its daily round taken onto the day's table by step 4.
    Execute(GetParam(), FFolder,
            before +
                "INSERT INTO entries (name, score, shots, hits, frames, digest, game_version,"
                " submitted_at, recording_hash, recording, ticket, day) VALUES"
                " ('Old', 300, 20, 10, 5455, 'digest', '1.0.0', 1765000000, 'old hash', 'x',"
                " 'old ticket', '2026-12-15');" +
                lastStep + "INSERT INTO schema_version (version) VALUES (4);");
    auto store = open();
    EXPECT_EQ(store->schemaVersion(), kSchemaVersion);
    const StoredRound ada = store->add(DailyEntry("Ada", 560, "2026-12-15", "Ada's ticket"));
    const int64_t old = store->table(10, 0)[1].id;
    store->countWatch(old);
    store->countWatch(old);
    store->countWatch(ada.entry.id);
    store->countWatch(987654); // no such entry: nothing
    for (const auto& lines : {store->table(10, 0), store->dayTable("2026-12-15", 10, 0)}) {
        ASSERT_EQ(Names(lines), (std::vector<std::string>{"Ada", "Old"}));
        EXPECT_EQ(lines[0].watched, 1);
        EXPECT_EQ(lines[1].watched, 2);
    }
}

// Version 4's table: its weeks' tables are made from its entries (each name's best of each week,
// the earlier of equal scores), every table's counts and its lines' places from the lines in
// order, and new rounds, a removal among them, go on from there.
TEST_P(StoreTest, ATableOfTheFourthSchemaGetsItsWeeksTablesAndItsCounts) {
    const bool postgres = GetParam() == "postgresql";
    std::string schema = std::string(kCreateSchemaVersion) + ";";
    for (int step = 0; step < 3; ++step)
        schema += postgres ? kMigrations[step].postgres : kMigrations[step].sqlite;
    const struct {
        const char* name;
        int32_t score;
        int64_t at; // after 2026-12-28 00:00 UTC, a Monday
        bool daily;
    } rounds[] = {
        {"Ada", 500, -86400, true}, {"Bo", 500, -80000, true},    {"Ada", 700, -70000, false},
        {"Cy", -20, 10, true},      {"Ada", 500, 20, true},       {"Bo", 700, 30, true},
        {"Bo", 700, 40, false},     {"Di", 95, 50, false},        {"Di", 100, 86400, true},
        {"Cy", 500, 90000, false},  {"Ed", 500, 7 * 86400, true},
    };
    ExpectedTables expected;
    int64_t number = 0;
    for (const auto& round : rounds) {
        const NewEntry entry =
            Round(++number, round.name, round.score, kMonday + round.at, round.daily);
        expected.stored(number, entry);
        schema += "INSERT INTO entries (name, score, shots, hits, frames, digest, game_version,"
                  " submitted_at, recording_hash, recording, ticket, day) VALUES ('" +
                  entry.name + "', " + std::to_string(entry.score) + ", 40, 20, 5455, '" +
                  entry.digest + "', '1.0.0', " + std::to_string(entry.submittedAt) + ", '" +
                  entry.recordingHash + "', 'x', '" + entry.ticket + "', '" + entry.day + "');";
    }
    // Version 4 as it was made on that table: its days' tables from its daily rounds.
    schema += postgres ? kMigrations[3].postgres : kMigrations[3].sqlite;
    Execute(GetParam(), FFolder,
            schema + "INSERT INTO schema_version (version) VALUES (1), (2), (3), (4);");
    auto store = open();
    EXPECT_EQ(store->schemaVersion(), kSchemaVersion);
    EXPECT_EQ(Names(store->weekTable("2026-W53", 10, 0)),
              (std::vector<std::string>{"Bo", "Ada", "Cy", "Di"}));
    ExpectTables(*store, expected);

    for (const auto& round : rounds) {
        const NewEntry entry =
            Round(++number, round.name, round.score, kMonday + round.at + 7, round.daily);
        expected.stored(store->add(entry).entry.id, entry);
    }
    ASSERT_TRUE(store->remove(store->findByTicket("ticket 6")->id, kMonday));
    expected.removed(6);
    ExpectTables(*store, expected);
}

TEST_P(StoreTest, ARemovedRoundStaysRemovedAsItIsRenamedOrOnItsTicket) {
    auto store = open();
    const StoredRound kept = store->add(Entry("Ada", 560));
    const StoredRound other = store->add(Entry("Bo", 900));
    ASSERT_TRUE(store->remove(kept.entry.id, 1765900000));
    EXPECT_TRUE(store->wasRemoved("ticket of Ada"));
    EXPECT_FALSE(store->wasRemoved("ticket of Bo"));

    // The same recording again, the same play under another name (another file, the same
    // replay) and another round on the removed round's ticket: none is taken, and nothing is
    // stored.
    NewEntry renamed = Entry("Ada again", 560);
    renamed.digest = Entry("Ada", 560).digest;
    NewEntry onItsTicket = Entry("Ada's next", 700);
    onItsTicket.ticket = Entry("Ada", 560).ticket;
    // Three ways back after a removal: everything the same; another name, file and ticket but the
    // same digest; another digest and file but the same ticket. Either the digest or the ticket is
    // enough for a refusal, and the ticket must not lead to an entry afterwards.
    for (const NewEntry& again : {Entry("Ada", 560), renamed, onItsTicket}) {
        const StoredRound refused = store->add(again);
        EXPECT_TRUE(refused.removed) << again.name;
        EXPECT_FALSE(store->findByTicket(again.ticket)) << again.name;
    }
    NewEntry another = Entry("Cy", 300);
    another.digest = "0123456789abcdef";
    // A round sharing neither the digest nor the ticket is taken, so a removal does not close the
    // table to others.
    EXPECT_FALSE(store->add(another).removed);
    EXPECT_EQ(Names(store->table(10, 0)), (std::vector<std::string>{"Bo", "Cy"}));
    EXPECT_EQ(store->table(10, 0)[0].id, other.entry.id);
}

TEST_P(StoreTest, TheSchemaIsMadeOnceAndTheTableOutlivesTheProcess) {
    {
        // The inner block destroys the first store before the second is opened, so Ada can only
        // come from the database itself. The second opening has to find the schema in place and
        // leave the entries alone. checkHealth reports trouble by throwing, so returning is the
        // pass.
        auto store = open();
        EXPECT_EQ(store->schemaVersion(), kSchemaVersion);
        store->add(Entry("Ada", 560));
        store->checkHealth();
    }
    auto reopened = open();
    EXPECT_EQ(reopened->schemaVersion(), kSchemaVersion);
    EXPECT_EQ(Names(reopened->table(10, 0)), std::vector<std::string>{"Ada"});
}

TEST_P(StoreTest, ADatabaseWithANewerSchemaIsRefused) {
    {
        // The first store makes the schema and is closed again. The version 999 is then added as a
        // further row beside those already there, so the highest version has to decide.
        auto store = open();
        store->add(Entry("Ada", 560));
    }
    // A newer program has been there: this one must not write into what it does not know.
    if (GetParam() == "postgresql") {
        pqxx::connection connection(PostgresUrl());
        pqxx::work transaction(connection);
        transaction.exec("INSERT INTO schema_version (version) VALUES (999)");
        transaction.commit();
    } else {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((FFolder / "scores.db").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "INSERT INTO schema_version (version) VALUES (999)", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // The refusal has to come from opening, before the caller has a store to write with.
    EXPECT_THROW(open(), StoreError);
}

// 8 threads with 15 names each make 120 entries. Each name is added twice, and the second add,
// with score 0, must find the ticket taken, even with other threads writing between the two.
TEST_P(StoreTest, ManyWritersAndReadersAtOnceLoseNothing) {
    auto store = open();
    constexpr int kThreads = 8, kEach = 15;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const std::string name = "P" + std::to_string(t) + "-" + std::to_string(i);
                store->add(Entry(name, (t * 37 + i * 11) % 50));
                store->add(Entry(name, 0)); // the same recording again, from the same player
                store->table(10, 0);
            }
        });
    for (std::thread& thread : threads) thread.join();
    // Two pages of at most 100 cover the 120 entries. The set of ids has to reach 120, so a lost
    // entry or one repeated on both pages shows. Scores repeat, being taken modulo 50, so
    // neighbours may be equal but must not rise.
    const std::vector<TableEntry> all = store->table(100, 0);
    const std::vector<TableEntry> rest = store->table(100, 100);
    std::set<int64_t> ids;
    for (const auto* lines : {&all, &rest})
        for (const TableEntry& line : *lines) ids.insert(line.id);
    EXPECT_EQ(ids.size(), size_t(kThreads * kEach));
    for (size_t i = 1; i < all.size(); ++i) EXPECT_GE(all[i - 1].score, all[i].score);
}

TEST_P(StoreTest, SessionsTheServerEndsAreReplacedAndADatabaseThatTakesNoWritesIsReported) {
    if (GetParam() != "postgresql") GTEST_SKIP() << "ending sessions is PostgreSQL's";
    auto store = open();
    pqxx::connection admin(PostgresUrl());
    // As a restart of the server does to every connection of the store's pool.
    const auto endSessions = [&] {
        // Leaves out its own session, so the admin connection survives and can be used again.
        pqxx::nontransaction(admin).exec(
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
            " WHERE pid <> pg_backend_pid() AND datname = current_database()");
    };
    // The setting holds for sessions that start after it; running ones keep theirs. That is why
    // endSessions follows each change, and why the admin connection can still undo it. The
    // database's name is quoted because it goes into the statement as an identifier.
    const auto readOnly = [&](bool on) {
        pqxx::nontransaction session(admin);
        const std::string database =
            session.quote_name(session.exec("SELECT current_database()")[0][0].as<std::string>());
        session.exec("ALTER DATABASE " + database +
                     (on ? " SET default_transaction_read_only = on"
                         : " RESET default_transaction_read_only"));
    };
    // Four reads at once can bring several of the pool's connections into use, so that ending the
    // sessions hits more than one.
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) readers.emplace_back([&] { store->table(10, 0); });
    for (std::thread& reader : readers) reader.join();
    store->add(Entry("Ada", 560));

    // A read, a write and a health check each meet dead connections and have to succeed without
    // the caller noticing. Bo's add must also say that the entry is new: had it been stored twice
    // over, the second try would find it already there.
    endSessions();
    EXPECT_EQ(store->table(10, 0).size(), 1u);
    endSessions();
    EXPECT_FALSE(store->add(Entry("Bo", 900)).alreadyThere);
    endSessions();
    store->checkHealth();

    readOnly(true);
    // Undoes the setting even when an exception leaves the test; otherwise the database would stay
    // read-only and the next SetUp could not drop its tables. It is declared after the admin
    // connection and so runs while that is still open. Resetting twice, as on the normal way out,
    // does no harm.
    struct Reset {
        std::function<void()> undo;
        ~Reset() { undo(); }
    } reset{[&] { readOnly(false); }};
    endSessions();
    // Both have to fail with CannotWrite in particular, not just with any StoreError, so that a
    // database refusing writes can be told from one that is away. checkHealth is in the list
    // because it has to notice this as well.
    for (const auto& write : std::vector<std::function<void()>>{
             [&] { store->checkHealth(); }, [&] { store->add(Entry("Cy", 100)); }}) {
        try {
            write();
            ADD_FAILURE() << "a read-only database took a write";
        } catch (const StoreError& failure) {
            EXPECT_EQ(failure.problem(), StoreError::Problem::CannotWrite) << failure.what();
        }
    }
    // Ada and Bo; Cy's refused add left nothing behind.
    EXPECT_EQ(store->table(10, 0).size(), 2u) << "reading goes on";

    readOnly(false);
    // The store's sessions began under the read-only setting and would keep it, so they are ended
    // once more before the last check.
    endSessions();
    store->checkHealth();
}

// URLs and keyword lists both come out as key='value' pairs, and the test looks for single pairs,
// not for their order. A given value replaces the default: connect_timeout is 3 when left out but
// 20 in the second case, and a tcp_user_timeout of 0 is kept, not taken for missing.
TEST(PostgresConnectionString, TheOperatorsSettingsWinAndTheServicesFillTheRest) {
    const struct {
        const char* given;
        std::vector<const char*> has;
    } cases[] = {
        {"postgresql://zandrel@db.example.org/zandrel",
         {"host='db.example.org'", "user='zandrel'", "dbname='zandrel'", "connect_timeout='3'",
          "keepalives='1'", "tcp_user_timeout='10000'"}},
        {"host=db port=5433 connect_timeout=20 application_name='it\\'s'",
         {"host='db'", "port='5433'", "connect_timeout='20'", "application_name='it\\'s'",
          "keepalives_idle='30'"}},
        {"postgresql:///zandrel?tcp_user_timeout=0&sslmode=require",
         {"dbname='zandrel'", "tcp_user_timeout='0'", "sslmode='require'"}},
    };
    for (const auto& c : cases) {
        const std::string connection = PostgresConnectionString(c.given);
        for (const char* part : c.has)
            EXPECT_NE(connection.find(part), std::string::npos) << c.given << ": " << connection;
    }
    // An unclosed bracket, an unknown keyword and a keyword without a value each have to throw.
    // The first address carries a password, which must not turn up in the message, since messages
    // may end up in logs.
    for (const char* bad : {"postgresql://a:secret@[::1", "host=db nonsense=1", "port"}) {
        try {
            PostgresConnectionString(bad);
            ADD_FAILURE() << bad;
        } catch (const StoreError& failure) {
            EXPECT_EQ(std::string(failure.what()).find("secret"), std::string::npos);
        }
    }
}

// An entry's share page: the entry with its rank by its id; its picture kept once, and gone
// with the entry; a removed entry told from one that never was.
TEST_P(StoreTest, AnEntrysSharePictureIsKeptWithItAndGoesWithIt) {
    auto store = open();
    const TableEntry ada = store->add(Entry("Ada", 300)).entry;
    const TableEntry bea = store->add(Entry("Bea", 500)).entry;
    ASSERT_TRUE(store->entry(ada.id));
    EXPECT_EQ(store->entry(ada.id)->rank, 2);
    EXPECT_EQ(store->entry(ada.id)->score, 300);
    EXPECT_EQ(store->entry(bea.id)->name, "Bea");
    const int64_t never = bea.id + 1000;
    EXPECT_FALSE(store->entry(never));
    EXPECT_FALSE(store->entryWasRemoved(never));

    EXPECT_FALSE(store->sharePicture(ada.id));
    const std::vector<uint8_t> picture = {0x89, 'P', 'N', 'G', 0, 1};
    store->keepSharePicture(ada.id, picture);
    store->keepSharePicture(ada.id, {1, 2, 3}); // made twice at once: the first is kept
    EXPECT_EQ(store->sharePicture(ada.id), picture);

    ASSERT_TRUE(store->remove(ada.id, 1765900000));
    EXPECT_FALSE(store->entry(ada.id));
    EXPECT_TRUE(store->entryWasRemoved(ada.id));
    EXPECT_FALSE(store->sharePicture(ada.id));
    store->keepSharePicture(ada.id, picture); // made while it was being removed
    EXPECT_FALSE(store->sharePicture(ada.id));
    EXPECT_FALSE(store->entryWasRemoved(bea.id));
    EXPECT_EQ(store->entry(bea.id)->rank, 1);
}

// Runs every StoreTest once for each database and appends the value to the test's name. The same
// strings choose the branch in SetUp, open and Execute, where anything other than "postgresql"
// means SQLite.
INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });
