#pragma once
// Whether a round's clock could have been read off a real machine that showed its frames. The
// game's pacer never shows more than 60 frames a second and never catches up after a long
// frame, so a clock that runs slower than the frames it shows has been slowed — the classic
// cheat against replayed rounds, since every extra frame is extra time to aim.
#include "recording/RoundAnswers.h"

#include <chrono>
#include <string>

namespace recording {

// Frames of play: frames whose making asked the tick (the figures moved). Up to 61 a second
// are honest (a display a little faster than 60 Hz, paced by vsync), over a round of 90 s.
inline constexpr double kFastestFrameMs = 1000.0 / 61.0;
inline constexpr int kMostFramesOfPlay = 90 * 61 + 30;
// How far the clock may fall behind the frames shown since any earlier frame: a frame's work
// may take longer or shorter than the one before it.
inline constexpr double kClockSlackMs = 50.0;
// How far the tick may part from the clock over a round. A frame reads the tick, moves and
// draws, then reads the clock, so the gap between the two readings is that work, which a busy
// machine may stretch by a preemption; the two clocks may also drift apart slightly, as a
// system clock being slewed does. A tick slowed against the clock (slower figures, an easier
// round) leaves this band within seconds.
inline constexpr double kTickBandMs = 250.0;
inline constexpr double kTickDriftPerSecondMs = 1.0;

// Empty when the answers are well formed and paced as a machine paces them, and (where
// `longestPause` is not zero) the round was paused for at most that long in all: its frames of
// play span at most 90 seconds more on the clock. Otherwise why not: a fault of the answers'
// form (RoundAnswers.h) wherever it lies, before any fault of their pacing.
std::string CheckRoundPacing(const RoundAnswers& answers,
                             std::chrono::milliseconds longestPause = {});

} // namespace recording
