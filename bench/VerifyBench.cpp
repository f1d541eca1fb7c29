// Checking a recorded round as the command line's --verify does: the kept 90-second round
// (tests/data/round.zrec) decoded and replayed without drawing, from building the game to the
// result. The CPU time per round is the figure that counts: a score service verifies rounds
// side by side, one per core.
#include "ZandrelVersion.h"
#include "engine/NullBackend.h"
#include "recording/RecordingFile.h"
#include "recording/RoundReplay.h"
#include "support/KeptRound.h"

#include <benchmark/benchmark.h>

namespace {

void VerifyKeptRound(benchmark::State& state, bool draw) {
    const std::vector<uint8_t> bytes = testing_support::KeptRoundBytes();
    for (auto _ : state) {
        std::string error;
        const auto recording = recording::DecodeRecording(bytes, kZandrelVersion, error);
        engine::NullBackend nowhere;
        recording::ReplaySetup setup;
        setup.output = &nowhere;
        setup.draw = draw;
        const recording::ReplayResult result = recording::ReplayRound(*recording, setup);
        if (!result.ok()) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result.digest);
    }
}

} // namespace

BENCHMARK_CAPTURE(VerifyKeptRound, undrawn, false)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(VerifyKeptRound, drawn, true)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
