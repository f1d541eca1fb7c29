#pragma once
// Plays a recorded round again with the game's own code: the recording's start state set up, its
// answers given to the game in place of the machine's, until the round ends. What the replay
// reaches — score, shots, hits, frames and a digest of the state of every frame and every
// sound — is the round's result; what the recording says of itself is never trusted.
#include "engine/Backend.h"
#include "recording/PlaybackBackend.h"
#include "recording/RecordingFile.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TAAForm;

namespace recording {

// Folds a round into 64 bits: the state each frame is drawn from — every figure's
// place, picture and depth, the view, the score, the magazine and the clock — and every sound.
class RoundDigest {
  public:
    void frame(const TAAForm& form, double now);
    void sound(uint32_t frame, int index);
    uint64_t value() const { return FHash; }

  private:
    void add(uint64_t value);
    uint64_t FHash = 0xCBF29CE484222325ull;
};

struct ReplayResult {
    std::string error; // empty when the replay ended as a round ends; "stopped" when stopped
    std::string playerName;
    int32_t score = 0;
    int32_t shots = 0;
    int32_t hits = 0;
    uint32_t frames = 0; // pages presented from the round's opening to its end
    uint64_t digest = 0;
    bool ok() const { return error.empty(); }
};

struct ReplaySetup {
    // Where pictures and sounds go: a window, or nowhere (engine::NullBackend).
    engine::Backend* output = nullptr;
    // Where the replaying game reads its settings (never written); empty for none.
    std::string filesFolder;
    // The command line's choice of full screen or window, over the remembered one.
    std::optional<bool> fullscreen;
    // The window stays as it is shown, whatever the settings remember: a round watched inside
    // the game.
    bool keepsDisplay = false;
    // The loudness of the sounds (0 ... engine::kFullVolume), over the settings file's.
    std::optional<int> volume;
    // The command line's language and the system's preferred languages (shell/Language.h);
    // only what is drawn depends on them.
    std::optional<std::string> language;
    std::vector<std::string> preferredLanguages;
    // Whether the frames are drawn at all. Nothing of a round's outcome reads what was drawn,
    // so a replay that only checks a round may leave it out.
    bool draw = true;
    // Called after every frame of the round, with the playback (to stop it, change its speed or
    // skip on) and the replaying game.
    std::function<void(PlaybackBackend&, TAAForm&)> onFrame;
    // The frame the replay starts to show at: the frames before it are played as fast as the
    // machine allows, undrawn, unheard and unshown (PlaybackBackend::skipTo).
    uint64_t skipTo = 0;
    // Told every event of the viewer's while the round plays (PlaybackBackend::onViewerEvent).
    std::function<void(PlaybackBackend&, const engine::Event&)> onViewerEvent;
    // Called every PlaybackBackend::kAnswersBetweenCalls answers, with the playback.
    std::function<void(PlaybackBackend&)> onAnswers;
    // Pauses the round may hold in all (RoundPacing.h); zero: any.
    std::chrono::milliseconds longestPause{};
    // Draws over each frame of the round before it is shown; only where frames are drawn.
    std::function<void(TAAForm&)> drawOver;
    // Called once the round has ended as a round ends, with its result, before the replaying
    // game goes: the output answers the game's questions again from here on.
    std::function<void(TAAForm&, const ReplayResult&)> onEnded;
};

// Replays the round. A recording whose name breaks the name rules, whose answers are not those
// of an honest machine, or whose replay asks other questions, runs out, or ends otherwise than
// a round ends, fails with the reason: the first of rules 5 to 8 of RecordingRules.h it breaks.
ReplayResult ReplayRound(const Recording& recording, const ReplaySetup& setup);

// Replays the round without a window, sound or drawing, as fast as the machine allows: how a
// round is checked.
ReplayResult VerifyRound(const Recording& recording);

// Whether a recording's player name (Windows-1252) is one that name entry can make: at most 20
// characters of the name rules (screens/NameChars.h).
bool ValidPlayerName(const std::string& name);

// A digest as the 16 hex digits that stand for it.
std::string DigestText(uint64_t digest);

// The result as one line of JSON: {"name":...,"score":...,"shots":...,"hits":...,
// "frames":...,"gameVersion":...,"digest":"<16 hex digits>"}.
std::string ResultJson(const ReplayResult& result, const std::string& gameVersion);

} // namespace recording
