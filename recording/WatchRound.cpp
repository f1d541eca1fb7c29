/*
 * Shows a recorded round in a window and lets the viewer steer it. WatchRound hands ReplayRound a
 * set of hooks: one polls the controls after each frame and waits there while paused, one draws
 * the label, and one shows the end card. The hooks note how the watching ended in the shared
 * result, and a skip backwards runs the whole replay again. WatchInGame decodes the bytes and does
 * the same inside a running game.
 */
#include "recording/WatchRound.h"

#include "engine/GKInput.h"
#include "recording/RecordingRules.h"
#include "recording/ReplayControls.h"
#include "recording/WatchScreens.h"
#include "shell/MainUnit.h"

namespace recording {

namespace {

// The round's frame as it was drawn before its label went on, so that a paused replay can show
// it again with the label saying so.
class PausedPicture {
  public:
    // Over each frame of the round, before its label.
    void keep(TAAForm& form) {
        FScene.Draw(0, 0, form.GKScreen.BackSurface(), false);
        FRoundFrame = true;
    }
    // After each frame shown: the next one may be a fade's, without a label.
    void shown() { FRoundFrame = false; }

    // The frame shown last with the label as it is now, straight to the window: the replay's
    // own pages stay as they were.
    void show(TAAForm& form, engine::Backend& window, const ReplayLabel& label) {
        TGKSurface& back = form.GKScreen.BackSurface();
        FSaved.Draw(0, 0, back, false);
        // Where keep() ran for the last frame, its copy without a label is used, so that the new
        // label does not land on the old one; any other frame is shown as it was.
        back.Draw(0, 0, FRoundFrame ? FScene : form.GKScreen.FrontSurface(), false);
        if (FRoundFrame) DrawReplayLabel(form, label);
        window.present(back.Pixels(), back.Pitch(), form.GKScreen.HardwarePalette());
        // Puts back what was overwritten, so that the replay goes on from the page it left.
        back.Draw(0, 0, FSaved, false);
    }

  private:
    TGKSurface FScene{engine::kScreenWidth, engine::kScreenHeight};
    TGKSurface FSaved{engine::kScreenWidth, engine::kScreenHeight};
    bool FRoundFrame = false;
};

bool IsPress(const engine::Event& event) {
    using Type = engine::Event::Type;
    return event.type == Type::Character || event.type == Type::MouseDown ||
           event.type == Type::KeyDown;
}

} // namespace

Watched WatchRound(const Recording& round, engine::Backend& window, const WatchSetup& watch) {
    // The controls live outside the loop, so the chosen speed and the pause outlast a restart.
    ReplayControls controls;
    PausedPicture paused;
    Watched watched;
    uint64_t startAt = 0;
    for (;;) {
        bool startAgain = false;
        ReplaySetup setup;
        setup.output = &window;
        setup.filesFolder = watch.filesFolder;
        setup.fullscreen = watch.fullscreen;
        setup.keepsDisplay = watch.keepsDisplay;
        setup.language = watch.language;
        setup.preferredLanguages = watch.preferredLanguages;
        setup.volume = watch.volume;
        setup.skipTo = startAt;
        // The end is noted here because the replay itself reports a stop only as "stopped",
        // whatever the cause.
        const auto stop = [&](PlaybackBackend& playback, Watched::End end) {
            watched.end = end;
            playback.stop();
        };
        if (watch.titleRound)
            setup.onViewerEvent = [&](PlaybackBackend& playback, const engine::Event& event) {
                if (IsPress(event)) stop(playback, Watched::End::Pressed);
            };
        setup.onFrame = [&](PlaybackBackend& playback, TAAForm& form) {
            window.pumpEvents();
            // A title round has no controls: a press or a held key ends it, and the return passes
            // over the pause, speed and skipping below.
            if (watch.titleRound) {
                if (engine::AnyKeyHeld(window)) stop(playback, Watched::End::Pressed);
                return;
            }
            ReplayControls::Ask ask = controls.poll(window);
            // The replay waits inside this hook, so the round stands still meanwhile. Resuming,
            // leaving, skipping or closing the window ends the wait.
            while (controls.paused() && !playback.skipping() && ask == ReplayControls::Ask::None &&
                   !window.quitRequested()) {
                paused.show(form, window, {controls.speed(), true});
                window.pumpEvents();
                ask = controls.poll(window);
            }
            // Comes after the wait, since show() still has to know whether the frame carried a
            // label.
            paused.shown();
            playback.setSpeed(controls.speed());
            switch (ask) {
            case ReplayControls::Ask::None: break;
            case ReplayControls::Ask::Leave: stop(playback, Watched::End::Left); break;
            case ReplayControls::Ask::SkipForward:
                playback.skipTo(SkipTarget(playback.frames(), ask));
                break;
            case ReplayControls::Ask::SkipBack:
                // The round cannot be played backwards: it starts again and skips to the frame.
                startAt = SkipTarget(playback.frames(), ask);
                // Tells this stop from one that ends the watching, as both come back as "stopped".
                startAgain = true;
                playback.stop();
                break;
            }
        };
        setup.drawOver = [&](TAAForm& form) {
            paused.keep(form);
            DrawReplayLabel(form, {controls.speed(), controls.paused()});
        };
        setup.onEnded = [&](TAAForm& form, const ReplayResult& result) {
            const EndCardStay stay =
                watch.titleRound ? EndCardStay{true, kTitleRoundCardMs} : EndCardStay{};
            form.ClipSaver = watch.clipSaver;
            const bool pressed = ShowReplayEnd(form, result, stay);
            watched.end = watch.titleRound && pressed ? Watched::End::Pressed : Watched::End::Seen;
        };
        watched.result = ReplayRound(round, setup);
        // A closed window is checked first, so it outranks both a restart and any error the replay
        // came back with.
        if (window.quitRequested()) {
            watched.end = Watched::End::Closed;
            return watched;
        }
        if (startAgain) continue;
        // After a stop or a proper end, a hook has already set the end, which must not be
        // overwritten.
        if (!watched.result.ok() && watched.result.error != "stopped")
            watched.end = Watched::End::Failed;
        return watched;
    }
}

Watched WatchInGame(TAAForm& game, engine::Backend& window, const std::vector<uint8_t>& bytes,
                    bool titleRound, bool silent) {
    Watched watched;
    std::string error;
    const std::optional<Recording> round = ReadRecording(bytes, error);
    if (!round) {
        watched.end = Watched::End::Failed;
        watched.result.error = error;
        return watched;
    }
    WatchSetup setup;
    setup.filesFolder = game.FFilesDir;
    setup.keepsDisplay = true;
    setup.language = std::string(LanguageCode(game.FLanguage));
    setup.volume = silent ? 0 : game.FVolume;
    setup.titleRound = titleRound;
    watched = WatchRound(*round, window, setup);
    // The replay applied its own volume to the shared window, so the game's options are put in
    // force again.
    game.ApplyOptions();
    return watched;
}

} // namespace recording
