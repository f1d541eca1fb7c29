#include "recording/RoundReplay.h"

#include "engine/NullBackend.h"
#include "engine/Windows1252.h"
#include "game/RoundClock.h"
#include "recording/RoundPacing.h"
#include "recording/RoundTally.h"
#include "screens/NameChars.h"
#include "shell/Application.h"
#include "shell/MainUnit.h"

#include <cstdio>

namespace recording {

namespace {

std::string JsonString(const std::string& windows1252) {
    std::string out = "\"";
    for (const char c : engine::Windows1252ToUtf8(windows1252)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

bool ValidPlayerName(const std::string& name) {
    if (name.size() > MaxNameLength) return false;
    for (unsigned char c : name)
        if (!NameChars[c]) return false;
    return true;
}

void RoundDigest::add(uint64_t value) {
    // FNV-1a's step taken a word at a time, the high half folded back in so that every bit
    // of every word reaches the whole hash.
    FHash = (FHash ^ value) * 0x100000001B3ull;
    FHash ^= FHash >> 32;
}

void RoundDigest::frame(const TAAForm& form, double now) {
    const TGKSprites& sprites = form.GKSpriteMgr.Sprites;
    add(static_cast<uint64_t>(sprites.Count()));
    for (int32_t i = 0; i < sprites.Count(); ++i) {
        const TGKSprite& s = *sprites.Items(i);
        add(static_cast<uint32_t>(s.Kind));
        add(static_cast<uint64_t>(static_cast<uint32_t>(s.X)) << 32 | static_cast<uint32_t>(s.Y));
        add(static_cast<uint64_t>(static_cast<uint32_t>(s.Animation)) << 32 |
            static_cast<uint32_t>(s.Sequence));
        add(static_cast<uint64_t>(static_cast<uint32_t>(s.Frame)) << 32 |
            static_cast<uint32_t>(s.Layer) << 1 | (s.Visible ? 1 : 0));
    }
    add(static_cast<uint32_t>(form.FView.Left));
    add(static_cast<uint32_t>(form.FScore));
    add(static_cast<uint32_t>(form.FShotsLeft));
    // The clock as the round shows it; before its first frame of play it stands at 1:30.
    const double remaining =
        form.FRoundStart == -1.0 ? 90.0 / 86400.0 : RemainingRoundTime(form.FRoundStart, now);
    const ClockReading clock = ReadClock(remaining);
    add(static_cast<uint64_t>(clock.minutes) << 32 | static_cast<uint32_t>(clock.seconds));
}

void RoundDigest::sound(uint32_t frame, int index) {
    add(static_cast<uint64_t>(frame) << 32 | static_cast<uint32_t>(index));
}

ReplayResult ReplayRound(const Recording& recording, const ReplaySetup& setup) {
    ReplayResult result;
    result.playerName = recording.playerName;
    if (!ValidPlayerName(recording.playerName)) {
        result.error = "the recording's player name breaks the name rules";
        return result;
    }
    if (std::string unpaced = CheckRoundPacing(recording.answers, setup.longestPause);
        !unpaced.empty()) {
        result.error = unpaced;
        return result;
    }

    PlaybackBackend playback(*setup.output, recording.answers, recording.clockOrigin);
    playback.showsPages = setup.draw;
    TApplication application(playback);
    application.FullscreenChoice = setup.fullscreen;
    application.LanguageChoice = setup.language;
    application.PreferredLanguages = setup.preferredLanguages;
    playback.skipTo(setup.skipTo);
    TAAForm form(application, setup.filesFolder, setup.filesFolder);
    form.savesSettings = false;
    if (setup.volume) {
        form.FVolume = *setup.volume;
        form.ApplyOptions();
    }
    // Before the background's layers are prepared: a replay that draws at all prepares their
    // pixels, though it skips frames undrawn.
    form.GKScreen.SetDrawing(setup.draw);
    if (!setup.keepsDisplay) form.FormShow();
    form.GKScreen.Initialize();
    // Frames skipped are left undrawn: nothing of the round reads what was drawn.
    const auto drawWhileShown = [&] {
        form.GKScreen.SetDrawing(setup.draw && !playback.skipping());
    };
    drawWhileShown();
    if (setup.draw && setup.drawOver)
        form.GKScreen.OnFlip = [&] {
            form.GKScreenFlip();
            setup.drawOver(form);
        };

    RoundDigest digest;
    RoundTally tally;
    playback.onFrame = [&] {
        tally.frame(form);
        digest.frame(form, playback.clockNow());
        if (setup.onFrame) setup.onFrame(playback, form);
        drawWhileShown();
    };
    playback.onSound = [&](int index) { digest.sound(tally.frames, index); };
    if (setup.onAnswers) playback.onAnswers = [&] { setup.onAnswers(playback); };
    if (setup.onViewerEvent)
        playback.onViewerEvent = [&](const engine::Event& event) {
            setup.onViewerEvent(playback, event);
        };

    form.RandomGenerator().Seed(recording.randomState);
    form.StartRound();
    form.FPlayerName = recording.playerName;
    // The round's options, whatever the replaying game's settings say.
    form.FHoldToFire = recording.holdToFire;
    form.FAutoReload = recording.autoReload;
    tally.start();
    playback.begin();
    try {
        form.OpenRound();
        while (form.FPhase == phPlaying && playback.failure().empty() && !playback.stopped())
            application.RunOnce();
    } catch (const std::exception&) {
        // A failing or stopped playback unwinds the game as a closing window does.
    }

    result.score = form.FScore;
    result.shots = tally.shots;
    result.hits = tally.hits;
    result.frames = tally.frames;
    result.digest = digest.value();
    if (!playback.failure().empty())
        result.error = playback.failure();
    else if (playback.stopped())
        result.error = "stopped";
    else if (form.FPhase == phAborted)
        result.error = "the round was abandoned, not ended";
    else if (form.FPhase != phRoundOver)
        result.error = "the replay does not end as a round ends";
    else if (!playback.finished())
        result.error = "the round ends before the recording does";

    if (result.ok() && setup.onEnded) {
        playback.end();
        drawWhileShown(); // a skip past the round's end left the drawing out
        try {
            setup.onEnded(form, result);
        } catch (const std::exception&) {
            // The window closed.
        }
    }
    return result;
}

ReplayResult VerifyRound(const Recording& recording) {
    engine::NullBackend nowhere;
    ReplaySetup setup;
    setup.output = &nowhere;
    setup.draw = false;
    return ReplayRound(recording, setup);
}

std::string DigestText(uint64_t digest) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

std::string ResultJson(const ReplayResult& result, const std::string& gameVersion) {
    return "{\"name\":" + JsonString(result.playerName) +
           ",\"score\":" + std::to_string(result.score) +
           ",\"shots\":" + std::to_string(result.shots) +
           ",\"hits\":" + std::to_string(result.hits) +
           ",\"frames\":" + std::to_string(result.frames) +
           ",\"gameVersion\":" + JsonString(gameVersion) + ",\"digest\":\"" +
           DigestText(result.digest) + "\"}";
}

} // namespace recording
