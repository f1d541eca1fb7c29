// The score service's costs without HTTP: rounds checked side by side (the figure that sizes
// the verification pool: rounds per second per core), and the table read and written through
// the SQLite store.
#include "recording/RecordingRules.h"
#include "server/ScoreStore.h"
#include "server/Settings.h"
#include "support/KeptRound.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Every thread checks the kept 90-second round as a submission is checked; items per second
// is rounds per second for all threads together.
void CheckRoundsSideBySide(benchmark::State& state) {
    const std::vector<uint8_t> bytes = testing_support::KeptRoundBytes();
    for (auto _ : state) {
        const recording::Verdict verdict =
            recording::CheckRecording(bytes, scores::SubmissionLimits({}));
        if (!verdict.ok()) state.SkipWithError(verdict.error.c_str());
        benchmark::DoNotOptimize(verdict.result.digest);
    }
    state.SetItemsProcessed(state.iterations());
}

// A table of 10,000 entries in a scratch SQLite file.
class SqliteTable : public benchmark::Fixture {
  public:
    void SetUp(const benchmark::State&) override {
        FPath = std::filesystem::temp_directory_path() /
                ("zandrel-bench-" + std::to_string(getpid()) + ".db");
        store = scores::OpenSqliteStore(FPath.string());
        if (!store->table(1, 0).empty()) return;
        for (int i = 0; i < 10000; ++i) store->add(entry(i));
    }
    void TearDown(const benchmark::State&) override {
        store.reset();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(FPath.string() + suffix);
    }
    scores::NewEntry entry(int64_t i) {
        scores::NewEntry e;
        e.name = "Player " + std::to_string(i);
        e.score = static_cast<int32_t>((i * 7919) % 1500);
        e.submittedAt = 1765800000 + i;
        e.recordingHash = "bench " + std::to_string(i) + " " + std::to_string(FAdded++);
        e.recording.assign(6000, static_cast<uint8_t>(i));
        return e;
    }
    std::unique_ptr<scores::ScoreStore> store;

  private:
    std::filesystem::path FPath;
    int64_t FAdded = 0;
};

BENCHMARK_DEFINE_F(SqliteTable, ReadFirstPage)(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(store->table(10, 0));
    state.SetItemsProcessed(state.iterations());
}

// Each add is committed and synced to disk before it returns.
BENCHMARK_DEFINE_F(SqliteTable, AddCommitted)(benchmark::State& state) {
    int64_t i = 20000;
    for (auto _ : state) benchmark::DoNotOptimize(store->add(entry(i++)));
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(CheckRoundsSideBySide)
    ->Unit(benchmark::kMillisecond)
    ->Threads(1)
    ->Threads(2)
    ->UseRealTime();
BENCHMARK_REGISTER_F(SqliteTable, ReadFirstPage)->Unit(benchmark::kMicrosecond);
BENCHMARK_REGISTER_F(SqliteTable, AddCommitted)->Unit(benchmark::kMicrosecond)->Iterations(200);
