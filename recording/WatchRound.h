#pragma once
// A recorded round watched in a window: the replay drawn and heard as it was played, with its
// label, the viewer's controls (recording/ReplayControls.h) and its last card. A round the
// title plays while nobody plays has no controls instead: any key or button ends it, and its
// card stays a few seconds.
#include "engine/Backend.h"
#include "recording/RecordingFile.h"
#include "recording/RoundReplay.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TAAForm;
class TClipSaver;

namespace recording {

// Where a watched round is shown, in which words and how loud.
struct WatchSetup {
    std::string filesFolder;             // the game's settings are read from here, never written
    std::optional<bool> fullscreen;      // the command line's choice
    bool keepsDisplay = false;           // the window stays as it is (watched inside the game)
    std::optional<std::string> language; // the command line's choice, or the game's language
    std::vector<std::string> preferredLanguages; // the system's, best first
    std::optional<int> volume;                   // over the settings file's
    bool titleRound = false; // played by the title: no controls, any press ends it
    // Makes the round's clip from its last card, where the build makes clips; null: none.
    TClipSaver* clipSaver = nullptr;
};

// How long a title round's last card stays, in rests.
inline constexpr uint32_t kTitleRoundCardMs = 5000;

struct Watched {
    enum class End {
        Seen,    // played to its end, and its card left
        Left,    // the viewer left it (Escape)
        Pressed, // a key or button ended a title round, or its card
        Closed,  // the window was closed
        Failed,  // the recording does not replay: result.error says why
    };
    End end = End::Seen;
    ReplayResult result;
};

Watched WatchRound(const Recording& round, engine::Backend& window, const WatchSetup& watch);

// A recording watched inside the game, in its window as it is shown, in the game's language and
// at its volume (silent: none); the game's own options are given to the machine again after.
// A recording that cannot be read fails as one that does not replay.
Watched WatchInGame(TAAForm& game, engine::Backend& window, const std::vector<uint8_t>& bytes,
                    bool titleRound, bool silent = false);

} // namespace recording
