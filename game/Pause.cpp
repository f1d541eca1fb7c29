// Pausing a round: while the window is without focus or minimised, or from P to P again. A
// paused round runs no frames, so nothing moves, spawns or draws a random number; its clock
// stops, its sounds are silenced, and the last frame stays on screen dimmed, with PAUSE in
// the glyph font in its middle.
#include "screens/Dimming.h"
#include "screens/GameTexts.h"
#include "screens/GlyphTable.h"
#include "shell/MainUnit.h"

void TAAForm::WindowFocusChanged(bool focused) {
    if (FPhase != phPlaying) return; // the title pictures, name entry and high scores go on
    if (!focused) {
        if (!RoundPaused()) PauseRound();
        FPausedByFocus = true;
        return;
    }
    if (!FPausedByFocus) return;
    FPausedByFocus = false;
    // A pause the player chose with P lasts until P.
    if (!FPausedByPlayer) ResumeRound();
}

void TAAForm::TogglePause() {
    if (RoundPaused()) {
        FPausedByPlayer = FPausedByFocus = false;
        ResumeRound();
        return;
    }
    PauseRound();
    FPausedByPlayer = true;
}

void TAAForm::PadRemoved() {
    if (FPhase != phPlaying || FPausedByPlayer) return;
    if (!RoundPaused()) PauseRound();
    FPausedByPlayer = true;
}

void TAAForm::PauseRound() {
    FPauseStart = System.Now();
    FPausePictureShown = false;
    GKAudio.StopAll();
}

void TAAForm::ResumeRound() {
    // The clock goes on where it stopped: the round keeps its 90 seconds of play.
    if (FRoundStart != -1.0) FRoundStart += System.Now() - FPauseStart;
    FResumed = true;
}

void TAAForm::RoundIdle(bool& Done) {
    if (RoundPaused()) {
        if (!FPausePictureShown) {
            DrawPausePicture();
            GKScreen.Flip();
            FPausePictureShown = true;
        }
        // Nothing changes until a message comes: the loop may rest between its looks.
        Done = true;
        return;
    }
    if (FResumed) {
        // Presses made while paused, the click that brought the window back among them, are
        // dropped: they must not fire or reload. All messages of this turn came before the call.
        GKScreen.MouseButton = 0;
        FResumed = false;
    }
    // The next frame follows at once.
    Done = false;
    GKScreen.Idle();
}

void TAAForm::DrawPausePicture() {
    // The frame on screen, each colour replaced by the palette's nearest to a darker one.
    DrawDimmed(GKScreen, GKScreen.FrontSurface(), GKScreen.BackSurface());
    DrawCentredGlyphText(FScreenWidth / 2, (FScreenHeight - kGlyphLineHeight) / 2,
                         GameTexts(FLanguage).Paused);
}
