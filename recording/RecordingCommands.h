#pragma once
// The command line's work with recordings: watching one in the window, and checking one
// without a window.
#include "engine/Backend.h"
#include "recording/WatchRound.h"

#include <optional>
#include <string>
#include <vector>

namespace recording {

// Replays the round as fast as the machine allows and prints its result as one line of JSON on
// standard output (0); a file that cannot be read, or breaks a rule of recording/RecordingRules.h:
// one line on standard error saying which (1).
int VerifyRecordingFile(const std::string& path);

// Plays the round in the window at its own pace, drawn and heard as it was played, labelled as a
// replay, with the viewer's controls (recording/WatchRound.h): F four times as fast or not,
// Space pause, Left and Right 10 seconds back and forth; Escape or closing the window stops it.
// A round played to its end stays on a card with its result until a key. 0, or 1 with one line
// on standard error when the file cannot be played.
int WatchRecordingFile(const std::string& path, engine::Backend& window, const WatchSetup& watch);

} // namespace recording
