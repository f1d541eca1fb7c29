#pragma once
// The command line's work with recordings: watching one in the window, and checking one
// without a window.
#include "platform/Backend.h"

#include <optional>
#include <string>

// Replays the round as fast as the machine allows and prints its result as one line of JSON on
// standard output (0); a file that cannot be read, is damaged, of another format or game
// version, or does not replay as a round ends: one line on standard error saying which (1).
int VerifyRecordingFile(const std::string& path);

// Plays the round in the window at its own pace, drawn and heard as it was played, in the
// language the game would speak (`language`: the command line's); F held: four times as fast;
// Escape or closing the window stops it. 0, or 1 with one line on standard error when the file
// cannot be played.
int WatchRecordingFile(const std::string& path, platform::Backend& window,
                       const std::string& filesFolder, std::optional<bool> fullscreen,
                       const std::optional<std::string>& language = std::nullopt);
