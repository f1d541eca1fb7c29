// Making the clip of the kept 90-second round (tests/data/round.zrec) as --clip makes it: WebM,
// VP9 and Opus, pixel-doubled. The figure that counts is the CPU time of the one core it runs
// on: at most 9 s, ten times as fast as the round plays. Beside it, the clip's size (at most
// 10 MB, a chat's free limit), and how far its sound is from its pictures: at every sound that
// starts from silence, the decoded clip's sound must start within a frame of the picture of
// the frame that played it (read back with FFmpeg, tests/clips/ClipReader.h).
#include "ZandrelVersion.h"
#include "clips/ClipCommand.h"
#include "clips/ClipReader.h"
#include "recording/RecordingFile.h"
#include "support/KeptRound.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

recording::Recording KeptRound() {
    std::string error;
    return recording::DecodeRecording(testing_support::KeptRoundBytes(), kZandrelVersion, error)
        .value();
}

// The frames at which the mix rises from silence: where a sound starts alone.
std::vector<uint32_t> SoundOnsets(const recording::Recording& round) {
    std::vector<uint32_t> onsets;
    bool silent = true;
    clips::ReplayForClip(round, {}, [&](const clips::ClipFrame& frame) {
        int peak = 0;
        for (int i = 0; i < 2 * clips::kSamplesPerFrame; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(frame.sound[i])));
        if (silent && peak > 2000) onsets.push_back(frame.number);
        silent = peak < 100;
    });
    return onsets;
}

// The greatest distance in milliseconds between a sound's start in the decoded clip and the
// picture of its frame.
double LargestSoundOffsetMs(const std::vector<uint8_t>& clip, const std::vector<uint32_t>& onsets) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "zandrel-clip-bench.webm";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(clip.data()),
               static_cast<std::streamsize>(clip.size()));
    const std::vector<int16_t> sound = testing_support::ClipSound(path);
    std::filesystem::remove(path);
    double largest = 0;
    for (const uint32_t frame : onsets) {
        // From two frames before the picture, the first sample of the sound.
        const size_t from = (frame >= 2 ? frame - 2 : 0) * clips::kSamplesPerFrame * 2;
        size_t at = from;
        while (at < sound.size() && std::abs(sound[at]) < 1000) ++at;
        const double heardMs = static_cast<double>(at / 2) * 1000.0 / clips::kSoundRate;
        largest = std::max(largest, std::abs(heardMs - frame * 1000.0 / clips::kFramesPerSecond));
    }
    return largest;
}

void ClipKeptRound(benchmark::State& state) {
    const recording::Recording round = KeptRound();
    const ClipOptions options; // WebM, pixel-doubled, the whole round
    clips::MadeClip clip;
    for (auto _ : state) {
        clip = clips::MakeClip(round, options, {});
        if (!clip.ok()) state.SkipWithError(clip.error.c_str());
    }
    state.counters["frames"] = clip.frames;
    state.counters["MB"] = static_cast<double>(clip.bytes.size()) / 1e6;
    if (clip.bytes.size() > 10'000'000) state.SkipWithError("the clip is over 10 MB");
    if (!testing_support::ClipReaderAvailable()) return;
    const std::vector<uint32_t> onsets = SoundOnsets(round);
    const double offset = LargestSoundOffsetMs(clip.bytes, onsets);
    state.counters["soundStarts"] = static_cast<double>(onsets.size());
    state.counters["soundOffsetMs"] = offset;
    if (offset > 1000.0 / clips::kFramesPerSecond)
        state.SkipWithError("a sound is more than a frame from its picture");
}

} // namespace

BENCHMARK(ClipKeptRound)->Unit(benchmark::kSecond)->Iterations(1)->MeasureProcessCPUTime();
