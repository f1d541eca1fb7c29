// The score service's table as it grows: each kind of page and a rank, read from the store
// (no HTTP, no cache), and a round stored, on tables of 100, 100,000 and 1,000,000 entries
// written straight into the database (tests/scores/TableFill.h: a fifth of them, at most
// 200,000, today's daily rounds). SQLite always; PostgreSQL where ZANDREL_BENCH_POSTGRES_URL
// names a scratch database, whose tables are dropped. Each table is made once, when the first
// of its benchmarks runs (1,000,000 entries take some 10 s to write and migrate).
#include "TableFill.h"
#include "server/ScoreStore.h"
#include "server/UtcDays.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

using scores::ScoreStore;

constexpr int64_t kSizes[] = {100, 100000, 1000000};

struct BenchTable {
    std::string database;
    int64_t entries = 0, today = 0;
    std::string day, week;
    std::unique_ptr<ScoreStore> store;
    scores::SortKey deep; // the 10,000th line's (or, of a smaller table, the tenth from its end)
    int64_t added = 0;    // rounds the benchmarks stored
    uint64_t random = 88172645463325252u;

    // 1 to n, spread.
    int64_t any(int64_t n) {
        random ^= random << 13, random ^= random >> 7, random ^= random << 17;
        return static_cast<int64_t>(random % static_cast<uint64_t>(n)) + 1;
    }
};

// Where a deep page begins.
int64_t DeepOffset(const BenchTable& table) {
    return std::min<int64_t>(10000, table.entries - 10);
}

std::string SqlitePath() {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("zandrel-bench-table-" + std::to_string(getpid()) + ".db"))
                                        .string();
    return path;
}

// The table the benchmarks of `database` and `entries` read, made when it is not the one open.
BenchTable& TableOf(const std::string& database, int64_t entries) {
    static BenchTable table;
    if (table.store && table.database == database && table.entries == entries) return table;
    // glibc gives the top of its heap back to the system whenever more than its threshold lies
    // free there, and raises the threshold once a block it mapped of its own is freed. The
    // service's first replay does that (it frees megabytes); here, without it, a query's
    // scratch memory of some 100 KB would be mapped and given back at every run.
    void* block = std::malloc(size_t{4} << 20);
    benchmark::DoNotOptimize(block);
    std::free(block);
    table.store.reset();
    const int64_t now = std::time(nullptr);
    table = BenchTable{database, entries, std::min<int64_t>(entries / 5, 200000),
                       scores::DayText(scores::DayOf(now)), scores::WeekText(scores::DayOf(now))};
    scores_testing::FillTable(database, {entries, table.today, now});
    // Opened twice, as a service restarted after the migration: the first store migrates the
    // table, and SQLite writes its log back into the file as the store closes.
    for (int opened = 0; opened < 2; ++opened) {
        table.store.reset();
        table.store = database == SqlitePath() ? scores::OpenSqliteStore(database)
                                               : scores::OpenPostgresStore(database, 4);
    }
    const scores::TableEntry deep = table.store->table(1, DeepOffset(table) - 1).at(0);
    table.deep = {deep.score, deep.id};
    return table;
}

struct Removal {
    ~Removal() {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(SqlitePath() + suffix);
    }
} removal;

using Read = std::function<void(BenchTable&)>;

const std::pair<const char*, Read> kReads[] = {
    {"PageOfTheWholeTable", [](BenchTable& t) { benchmark::DoNotOptimize(t.store->table(10, 0)); }},
    {"PageOfTheDay",
     [](BenchTable& t) { benchmark::DoNotOptimize(t.store->dayTable(t.day, 10, 0)); }},
    {"PageOfTheWeek",
     [](BenchTable& t) { benchmark::DoNotOptimize(t.store->weekTable(t.week, 10, 0)); }},
    {"PageAtOffset10000",
     [](BenchTable& t) { benchmark::DoNotOptimize(t.store->table(10, DeepOffset(t))); }},
    {"PageAfterThe10000thLine",
     [](BenchTable& t) { benchmark::DoNotOptimize(t.store->page({.after = t.deep})); }},
    {"RankOfTheNewestEntry",
     [](BenchTable& t) {
         benchmark::DoNotOptimize(
             t.store->findByTicket("fill ticket " + std::to_string(t.entries)));
     }},
    {"RankOfAnyEntry",
     [](BenchTable& t) {
         benchmark::DoNotOptimize(
             t.store->findByTicket("fill ticket " + std::to_string(t.any(t.entries))));
     }},
    {"StandingOfTheDay",
     [](BenchTable& t) {
         benchmark::DoNotOptimize(
             t.store->dayStanding(t.day, "Daily " + std::to_string(t.any(t.today))));
     }},
};

// A round stored, committed and synced, its rank and its day's standing told as a submission's
// answer tells them.
void StoreARound(BenchTable& t) {
    scores::NewEntry entry;
    const std::string key = "bench " + std::to_string(++t.added);
    entry.name = "Bench " + std::to_string(t.added % 1000);
    entry.score = static_cast<int32_t>(5 * (t.any(300) - 100));
    entry.submittedAt = std::time(nullptr);
    entry.recordingHash = key;
    entry.recording = {0};
    entry.ticket = key;
    entry.playKey = key;
    entry.day = t.day;
    benchmark::DoNotOptimize(t.store->add(entry));
    benchmark::DoNotOptimize(t.store->dayStanding(t.day, entry.name));
}

void Register(const std::string& kind, const std::string& database) {
    for (const int64_t entries : kSizes) {
        const std::string prefix = "ScoreTable/" + kind + "/" + std::to_string(entries) + "/";
        for (const auto& [name, read] : kReads)
            benchmark::RegisterBenchmark((prefix + name).c_str(), [database, entries, read = read](
                                                                      benchmark::State& state) {
                BenchTable& table = TableOf(database, entries);
                for (auto _ : state) read(table);
            })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((prefix + "StoreARound").c_str(),
                                     [database, entries](benchmark::State& state) {
                                         BenchTable& table = TableOf(database, entries);
                                         for (auto _ : state) StoreARound(table);
                                     })
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(200);
    }
}

const bool kRegistered = [] {
    Register("sqlite", SqlitePath());
    if (const char* url = std::getenv("ZANDREL_BENCH_POSTGRES_URL")) Register("postgresql", url);
    return true;
}();

} // namespace
