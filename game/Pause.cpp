// Pausing a round: while the window is without focus or minimised, or from P to P again. A
// paused round runs no frames, so nothing moves, spawns or draws a random number; its clock
// stops, its sounds are silenced, and the last frame stays on screen dimmed, without the
// crosshair, with PAUSE and how to go on in the glyph font in its middle.
#include "screens/ControlTexts.h"
#include "screens/GameTexts.h"
#include "screens/GlyphTable.h"
#include "shell/MainUnit.h"

#include <cctype>

namespace {

constexpr int32_t kHintGap = 8; // between PAUSE and the line under it

// "P / START: WEITER": the pause's keys as bound, in the glyph font's capitals.
std::string PauseHint(const engine::Controls& controls, TLanguage language, const char* goesOn) {
    std::string keys;
    for (const int input : controls[engine::Action::Pause].inputs) {
        if (input == 0) continue;
        if (!keys.empty()) keys += " / ";
        for (const char c : InputLabel(input, language))
            keys += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return keys + ": " + goesOn;
}

} // namespace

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
            ShowPausePicture();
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

void TAAForm::ShowPausePicture() {
    DrawRoundStill();
    const TGameTexts& texts = GameTexts(FLanguage);
    FlipDimmed([&] {
        const int32_t y = (FScreenHeight - kGlyphLineHeight) / 2;
        DrawCentredGlyphText(FScreenWidth / 2, y, texts.Paused);
        DrawCentredGlyphText(FScreenWidth / 2, y + kGlyphLineHeight + kHintGap,
                             PauseHint(FControls, FLanguage, texts.PauseGoesOn));
    });
}
