#pragma once
// Making a clip of a recorded round: the command line's --clip, and the game's "Save clip".
#include "clips/ClipEncoder.h"

#include <functional>
#include <string>
#include <vector>

namespace clips {

struct MadeClip {
    std::string error; // empty when the clip was made
    std::vector<uint8_t> bytes;
    uint32_t frames = 0; // of the game, 60 a second
    bool ok() const { return error.empty(); }
};

// Told how far the clip has come, in frames of the game; false stops it.
using ClipProgress = std::function<bool(uint32_t framesDone, uint32_t framesInAll)>;

// Renders the round's part that `options` choose into its format, as fast as the machine
// allows, without a window.
MadeClip MakeClip(const recording::Recording& round, const ClipOptions& options,
                  const recording::WatchSetup& words, const ClipProgress& progress = {});

// The recording's path with the format's ending in place of its own.
std::string ClipPathFor(const std::string& recordingPath, ClipFormat format);

// --clip FILE: the clip written to options.out, or beside the recording; a line of progress on
// standard error for every tenth of a clip longer than ten seconds, and its path on standard
// output at the end (0). A file that cannot be read or replayed, a clip that cannot be
// written, and a build without the encoders' libraries: one line on standard error (1).
int ClipRecordingFile(const std::string& path, const ClipOptions& options,
                      const recording::WatchSetup& words);

} // namespace clips
