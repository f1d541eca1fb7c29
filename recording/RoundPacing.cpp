#include "recording/RoundPacing.h"

#include "game/RoundClock.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace recording {

namespace {

// "30 min", "41 min 7 s".
std::string Duration(double milliseconds) {
    const auto seconds = static_cast<long long>(milliseconds / 1000.0);
    return std::to_string(seconds / 60) + " min" +
           (seconds % 60 ? " " + std::to_string(seconds % 60) + " s" : "");
}

} // namespace

std::string CheckRoundPacing(const RoundAnswers& answers, std::chrono::milliseconds longestPause) {
    AnswerReader reader(answers);
    Answer answer;
    uint64_t clockMs = 0;
    bool clockRead = false, tickAsked = false;
    // A frame reads the tick (moving the figures) and then the clock: each tick is paired with
    // the clock read next. The tick's offset from the clock (both measured from the first pair)
    // must stay within a band.
    std::optional<uint32_t> unpairedTick;
    uint32_t firstTick = 0;
    uint64_t firstClockMs = 0;
    bool paired = false;
    int64_t lowestOffset = 0, highestOffset = 0;
    int framesOfPlay = 0;
    double mostAhead = 0; // the largest (clock - frames x fastest frame) so far
    uint64_t firstPlayMs = 0, lastPlayMs = 0;
    while (!reader.atEnd()) {
        if (!reader.next(answer)) return reader.error();
        switch (answer.kind) {
        case AnswerKind::Clock:
            clockMs = answer.clockMs;
            clockRead = true;
            if (unpairedTick) {
                if (!paired) {
                    firstTick = *unpairedTick;
                    firstClockMs = clockMs;
                    paired = true;
                }
                const auto elapsed = static_cast<int64_t>(clockMs - firstClockMs);
                const int64_t ticked = static_cast<int32_t>(*unpairedTick - firstTick);
                lowestOffset = std::min(lowestOffset, elapsed - ticked);
                highestOffset = std::max(highestOffset, elapsed - ticked);
                const double band = kTickBandMs + kTickDriftPerSecondMs * elapsed / 1000.0;
                if (highestOffset - lowestOffset > band)
                    return "the tick and the clock part by " +
                           std::to_string(highestOffset - lowestOffset) + " ms (" +
                           std::to_string(elapsed) + " ms into the round)";
                unpairedTick.reset();
            }
            break;
        case AnswerKind::Tick:
            unpairedTick = answer.tick;
            tickAsked = true;
            break;
        case AnswerKind::Frame: {
            if (!tickAsked) break;
            tickAsked = false;
            if (!clockRead) return "a frame of play before any clock reading";
            if (++framesOfPlay > kMostFramesOfPlay)
                return "more frames than a round of 90 seconds can show";
            if (framesOfPlay == 1) firstPlayMs = clockMs;
            lastPlayMs = clockMs;
            const double ahead = static_cast<double>(clockMs) - framesOfPlay * kFastestFrameMs;
            if (framesOfPlay > 1 && ahead < mostAhead - kClockSlackMs)
                return "the clock runs slower than the frames it shows (frame " +
                       std::to_string(framesOfPlay) + ")";
            mostAhead = framesOfPlay > 1 ? std::max(mostAhead, ahead) : ahead;
            break;
        }
        default: break;
        }
    }
    if (!reader.allValuesRead()) return reader.error();
    // The round's clock runs 90 seconds of play from its first frame to its last; the rest of
    // that time it was paused.
    const double pausedMs =
        static_cast<double>(lastPlayMs - firstPlayMs) - kRoundLengthDays * 86400000.0;
    if (longestPause.count() > 0 && pausedMs > static_cast<double>(longestPause.count()))
        return "the round was paused for " + Duration(pausedMs) + " in all, longer than the " +
               Duration(static_cast<double>(longestPause.count())) + " taken here";
    return {};
}

} // namespace recording
