/*
 * Takes a recording from raw bytes to a verdict in stages: the size limit, decoding, an optional
 * name check, then a replay that draws nothing. The first stage to fail ends the check and
 * supplies the error. CPU time is counted from before decoding to each exit, so a refused file
 * reports its cost too.
 */
#include "recording/RecordingRules.h"

#include "ZandrelVersion.h"
#include "engine/NullBackend.h"
#include "screens/NameChars.h"

#include <ctime>
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace recording {
namespace {

// The CPU time the calling thread has used: a replay on a worker thread of a busy service is
// charged for its own work only.
std::chrono::nanoseconds ThreadCpuTime() {
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    // Joins the two halves into one 64-bit count of 100 ns units, hence the factor 100 below: a
    // high part of 1 with a low part of 0 is 4294967296 units, about 429.5 seconds.
    const auto ticks = [](const FILETIME& time) {
        return static_cast<int64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    };
    return std::chrono::nanoseconds((ticks(kernel) + ticks(user)) * 100);
#else
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
#endif
}

} // namespace

std::optional<Recording> ReadRecording(const std::vector<uint8_t>& bytes, std::string& error,
                                       size_t largestAnswers) {
    // Tested before anything is decoded; a file of exactly kLargestRecording bytes still passes.
    if (bytes.size() > kLargestRecording) {
        error = "too large for a recording";
        return std::nullopt;
    }
    return DecodeRecording(bytes, kZandrelVersion, error, largestAnswers);
}

Verdict CheckRecording(const std::vector<uint8_t>& bytes, const CheckLimits& limits) {
    Verdict verdict;
    const auto started = ThreadCpuTime();
    const std::optional<Recording> round =
        ReadRecording(bytes, verdict.error, limits.largestAnswers);
    if (!round) {
        verdict.cpuTime = ThreadCpuTime() - started;
        return verdict;
    }

    if (limits.trimmedName && TrimmedName(round->playerName) != round->playerName) {
        verdict.error = "the recording's player name breaks the name rules: it begins or ends "
                        "with a space";
        verdict.cpuTime = ThreadCpuTime() - started;
        return verdict;
    }
    engine::NullBackend nowhere;
    ReplaySetup setup;
    setup.output = &nowhere;
    setup.draw = false;
    setup.longestPause = limits.longestPause;
    bool overTime = false;
    // Without a CPU limit onAnswers stays unset. The lambda holds references to locals of this
    // function, which outlive the ReplayRound call below.
    if (limits.cpu > std::chrono::milliseconds::zero()) {
        // Read every thousand answers or so: often enough to stop within a few milliseconds,
        // seldom enough to cost nothing.
        setup.onAnswers = [&](PlaybackBackend& playback) {
            if (ThreadCpuTime() - started > limits.cpu) {
                overTime = true;
                playback.stop();
            }
        };
    }
    verdict.result = ReplayRound(*round, setup);
    // Once the limit has stopped the replay, that reason replaces whatever error the replay itself
    // reports.
    verdict.error = overTime ? "the replay takes longer than a round may" : verdict.result.error;
    verdict.cpuTime = ThreadCpuTime() - started;
    return verdict;
}

} // namespace recording
