#pragma once
// The command line's work with recordings: watching one in the window, and checking one
// without a window.
#include "engine/Backend.h"
#include "shell/ClipSaver.h"

#include <optional>
#include <string>
#include <vector>

namespace recording {

// Replays the round as fast as the machine allows and prints its result as one line of JSON on
// standard output (0); a file that cannot be read, or breaks a rule of recording/RecordingRules.h:
// one line on standard error saying which (1).
int VerifyRecordingFile(const std::string& path);

// Where a watched round is shown and in which words.
struct WatchSetup {
    std::string filesFolder;             // the game's settings are read from here, never written
    std::optional<bool> fullscreen;      // the command line's choice
    std::optional<std::string> language; // the command line's choice
    std::vector<std::string> preferredLanguages; // the system's, best first
    // Makes the round's clip from its last card, where the build makes clips; null: none.
    TClipSaver* clipSaver = nullptr;
};

// Plays the round in the window at its own pace, drawn and heard as it was played, labelled as a
// replay (recording/WatchScreens.h); F held: four times as fast; Escape or closing the window
// stops it. A round played to its end stays on a card with its result until a key. 0, or 1 with
// one line on standard error when the file cannot be played.
int WatchRecordingFile(const std::string& path, engine::Backend& window, const WatchSetup& watch);

} // namespace recording
