#pragma once
// A recorded round replayed for a clip, without a window and as fast as the machine allows:
// drawn into pages no one sees, each frame handed on with its palette and the sound of its
// 1/60 s, mixed as the game played it (clips/ClipSound.h). A sound the game started while
// computing a frame starts with that frame's picture, as on the screen.
#include "clips/ClipSound.h"
#include "recording/RecordingCommands.h"
#include "recording/RecordingFile.h"
#include "shell/CommandLine.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace clips {

// One frame of the round: its number from the round's opening (0 first), the 640x480 page of
// palette indices (pitch 640) with its palette, and kSamplesPerFrame stereo samples.
struct ClipFrame {
    uint32_t number = 0;
    const uint8_t* pixels = nullptr;
    const TPalette* palette = nullptr;
    const int16_t* sound = nullptr;
};

struct ClipReplaySetup {
    // The frames handed on: from `firstFrame` up to, not including, `endFrame`.
    uint32_t firstFrame = 0;
    uint32_t endFrame = std::numeric_limits<uint32_t>::max();
    // The "REPLAY · name" label in the corner, as --play shows it.
    bool label = false;
    // Where the game's settings are read (the words drawn follow its language), never written.
    recording::WatchSetup words;
    // Asked after every frame; true ends the replay there.
    std::function<bool()> cancelled;
};

// The replay of the part of the round the command line's options choose (--from, --to, --label),
// its words in the language of `words`.
ClipReplaySetup ReplaySetupFor(const ClipOptions& options, const recording::WatchSetup& words);

struct ClipReplayResult {
    std::string error;       // empty when every frame asked for was handed on
    uint32_t framesDone = 0; // frames handed on
    bool ok() const { return error.empty(); }
};

// Replays the round, handing every frame of the range to `frame` as it is drawn.
ClipReplayResult ReplayForClip(const recording::Recording& round, const ClipReplaySetup& setup,
                               const std::function<void(const ClipFrame&)>& frame);

} // namespace clips
