#pragma once
// Whether a round's clock could have been read off a real machine that showed its frames. The
// game's pacer never shows more than 60 frames a second and never catches up after a long
// frame, so a clock that runs slower than the frames it shows has been slowed — the classic
// cheat against replayed rounds, since every extra frame is extra time to aim.
#include "platform/RoundAnswers.h"

#include <string>

namespace platform {

// Frames of play: frames whose making asked the tick (the figures moved). Up to 61 a second
// are honest (a display a little faster than 60 Hz, paced by vsync), over a round of 90 s.
inline constexpr double kFastestFrameMs = 1000.0 / 61.0;
inline constexpr int kMostFramesOfPlay = 90 * 61 + 30;
// How far the clock may fall behind the frames shown since any earlier frame: a frame's work
// may take longer or shorter than the one before it.
inline constexpr double kClockSlackMs = 50.0;
// How far a tick may stray from the clock's reading: both come from the same clock, rounded.
inline constexpr int kTickSlackMs = 5;

// Empty when the answers are well formed and paced as a machine paces them; otherwise why not.
std::string CheckRoundPacing(const RoundAnswers& answers);

} // namespace platform
