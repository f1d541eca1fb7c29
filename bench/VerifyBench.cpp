// Checking a recorded round as the command line's --verify does: the kept 90-second round
// (tests/data/round.zrec) decoded and replayed without drawing, from building the game to the
// result. The CPU time per round is the figure that counts: a score service verifies rounds
// side by side, one per core.
#include "ZandrelVersion.h"
#include "engine/NullBackend.h"
#include "recording/RecordingFile.h"
#include "recording/RoundPacing.h"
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

// The pass over the answers before a replay (their form, then their pacing): the kept round,
// and the most a round sent to the table may hold, 2 MiB of answers with a slowed clock that
// shows at its ninth frame, read to the end all the same.
void PaceAnswers(benchmark::State& state, bool slowedAndFlooded) {
    std::string error;
    recording::Recording round =
        recording::DecodeRecording(testing_support::KeptRoundBytes(), kZandrelVersion, error)
            .value();
    if (slowedAndFlooded) {
        recording::RoundAnswers slowed;
        recording::AnswerWriter writer(slowed);
        recording::AnswerReader reader(round.answers);
        for (recording::Answer a; !reader.atEnd() && reader.next(a);) {
            if (a.kind == recording::AnswerKind::Clock) a.clockMs /= 2;
            if (a.kind == recording::AnswerKind::Tick) a.tick /= 2;
            writer.add(a);
        }
        slowed.kinds.resize(size_t{2} << 20, 0);
        round.answers = slowed;
    }
    for (auto _ : state) {
        const std::string unpaced = recording::CheckRoundPacing(round.answers);
        if (unpaced.empty() == slowedAndFlooded) state.SkipWithError("not the verdict expected");
        benchmark::DoNotOptimize(unpaced.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(round.answers.kinds.size()));
}

} // namespace

BENCHMARK_CAPTURE(PaceAnswers, kept, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PaceAnswers, slowedAndFlooded, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(VerifyKeptRound, undrawn, false)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(VerifyKeptRound, drawn, true)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
