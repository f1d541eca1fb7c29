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

// The pacing of a round's answers, judged one answer at a time.
class RoundPacer {
  public:
    // Whether the answers so far are paced as a machine paces them; if not, fault() says why.
    bool take(const Answer& answer);
    // After the last answer: whether the round was paused for at most `longestPause` in all
    // (zero: any); if not, fault() says for how long it was.
    bool finish(std::chrono::milliseconds longestPause);
    const std::string& fault() const { return FFault; }

  private:
    bool pairTick();
    bool frame();
    bool fail(std::string why) {
        FFault = std::move(why);
        return false;
    }

    std::string FFault;

    uint64_t FClockMs = 0;
    bool FClockRead = false, FTickAsked = false;
    // A frame reads the tick (moving the figures) and then the clock: each tick is paired with
    // the clock read next. The tick's offset from the clock (both measured from the first pair)
    // must stay within a band.
    std::optional<uint32_t> FUnpairedTick;
    uint32_t FFirstTick = 0;
    uint64_t FFirstClockMs = 0;
    bool FPaired = false;
    int64_t FLowestOffset = 0, FHighestOffset = 0;
    int FFramesOfPlay = 0;
    double FMostAhead = 0; // the largest (clock - frames x fastest frame) so far
    uint64_t FFirstPlayMs = 0, FLastPlayMs = 0;
};

bool RoundPacer::take(const Answer& answer) {
    switch (answer.kind) {
    case AnswerKind::Clock:
        FClockMs = answer.clockMs;
        FClockRead = true;
        return !FUnpairedTick || pairTick();
    case AnswerKind::Tick:
        FUnpairedTick = answer.tick;
        FTickAsked = true;
        return true;
    case AnswerKind::Frame: return frame();
    default: return true;
    }
}

bool RoundPacer::pairTick() {
    if (!FPaired) {
        FFirstTick = *FUnpairedTick;
        FFirstClockMs = FClockMs;
        FPaired = true;
    }
    const auto elapsed = static_cast<int64_t>(FClockMs - FFirstClockMs);
    const int64_t ticked = static_cast<int32_t>(*FUnpairedTick - FFirstTick);
    FUnpairedTick.reset();
    FLowestOffset = std::min(FLowestOffset, elapsed - ticked);
    FHighestOffset = std::max(FHighestOffset, elapsed - ticked);
    const double band = kTickBandMs + kTickDriftPerSecondMs * elapsed / 1000.0;
    if (FHighestOffset - FLowestOffset > band)
        return fail("the tick and the clock part by " +
                    std::to_string(FHighestOffset - FLowestOffset) + " ms (" +
                    std::to_string(elapsed) + " ms into the round)");
    return true;
}

bool RoundPacer::frame() {
    if (!FTickAsked) return true;
    FTickAsked = false;
    if (!FClockRead) return fail("a frame of play before any clock reading");
    if (++FFramesOfPlay > kMostFramesOfPlay)
        return fail("more frames than a round of 90 seconds can show");
    if (FFramesOfPlay == 1) FFirstPlayMs = FClockMs;
    FLastPlayMs = FClockMs;
    const double ahead = static_cast<double>(FClockMs) - FFramesOfPlay * kFastestFrameMs;
    if (FFramesOfPlay > 1 && ahead < FMostAhead - kClockSlackMs)
        return fail("the clock runs slower than the frames it shows (frame " +
                    std::to_string(FFramesOfPlay) + ")");
    FMostAhead = FFramesOfPlay > 1 ? std::max(FMostAhead, ahead) : ahead;
    return true;
}

bool RoundPacer::finish(std::chrono::milliseconds longestPause) {
    // The round's clock runs 90 seconds of play from its first frame to its last; the rest of
    // that time it was paused.
    const double pausedMs =
        static_cast<double>(FLastPlayMs - FFirstPlayMs) - kRoundLengthDays * 86400000.0;
    if (longestPause.count() > 0 && pausedMs > static_cast<double>(longestPause.count()))
        return fail("the round was paused for " + Duration(pausedMs) + " in all, longer than the " +
                    Duration(static_cast<double>(longestPause.count())) + " taken here");
    return true;
}

} // namespace

std::string CheckRoundPacing(const RoundAnswers& answers, std::chrono::milliseconds longestPause) {
    // Every answer is read through to the end before the pacing is judged, so that a file whose
    // answers no machine could give is refused for those, however early its pacing fails.
    AnswerReader reader(answers);
    RoundPacer pacer;
    bool paced = true;
    for (Answer answer; !reader.atEnd();) {
        if (!reader.next(answer)) return reader.error();
        paced = paced && pacer.take(answer);
    }
    if (!reader.allValuesRead()) return reader.error();
    return paced && pacer.finish(longestPause) ? std::string() : pacer.fault();
}

} // namespace recording
