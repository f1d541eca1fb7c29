/*
 * Replays a round's answers in order and stops at the first sign that its clock and frames do not
 * fit. Ticks are compared with clock readings by how far both advanced between pairs, and frames
 * of play are held against the fastest allowed rate. An empty string means that every check
 * passed.
 */
#include "platform/RoundPacing.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace platform {

std::string CheckRoundPacing(const RoundAnswers& answers) {
    AnswerReader reader(answers);
    Answer answer;
    uint64_t clockMs = 0;
    bool clockRead = false, tickAsked = false;
    // A frame reads the tick (moving the figures) and then the clock: each tick is paired with
    // the clock read next, and pairs must advance alike.
    std::optional<uint32_t> unpairedTick;
    uint32_t pairedTick = 0;
    uint64_t pairedClockMs = 0;
    bool paired = false;
    int framesOfPlay = 0;
    double mostAhead = 0; // the largest (clock - frames x fastest frame) so far
    while (!reader.atEnd()) {
        if (!reader.next(answer)) return reader.error();
        switch (answer.kind) {
        case AnswerKind::Clock:
            clockMs = answer.clockMs;
            clockRead = true;
            if (unpairedTick) {
                if (paired) {
                    const auto elapsed = static_cast<int64_t>(clockMs - pairedClockMs);
                    // The unsigned difference read as signed survives the tick's wrap: from
                    // 0xFFFFFFF0 to 0x10 is 32 ms.
                    const int64_t ticked = static_cast<int32_t>(*unpairedTick - pairedTick);
                    if (std::llabs(ticked - elapsed) > kTickSlackMs)
                        return "the tick and the clock disagree (" + std::to_string(ticked) +
                               " ms against " + std::to_string(elapsed) + " ms)";
                }
                pairedTick = *unpairedTick;
                pairedClockMs = clockMs;
                paired = true;
                unpairedTick.reset();
            }
            break;
        case AnswerKind::Tick:
            // A second tick before the next clock reading replaces the first.
            unpairedTick = answer.tick;
            tickAsked = true;
            break;
        case AnswerKind::Frame: {
            // Frames that asked no tick, with the figures still, are not counted as play.
            if (!tickAsked) break;
            tickAsked = false;
            if (!clockRead) return "a frame of play before any clock reading";
            if (++framesOfPlay > kMostFramesOfPlay)
                return "more frames than a round of 90 seconds can show";
            const double ahead = static_cast<double>(clockMs) - framesOfPlay * kFastestFrameMs;
            // Measured from the best lead so far, so an earlier long frame earns no credit. A
            // clock moving 16 ms a frame loses about 0.39 ms each time and fails after 128 frames.
            if (framesOfPlay > 1 && ahead < mostAhead - kClockSlackMs)
                return "the clock runs slower than the frames it shows (frame " +
                       std::to_string(framesOfPlay) + ")";
            // The first frame sets the baseline, as the clock may start at any value.
            mostAhead = framesOfPlay > 1 ? std::max(mostAhead, ahead) : ahead;
            break;
        }
        default: break;
        }
    }
    if (!reader.allValuesRead()) return reader.error();
    return {};
}

} // namespace platform
