// The phase driver: one step of the game cycle per idle call.
#include "shell/MainUnit.h"

void TAAForm::ApplicationIdle(bool& Done) {
    Done = false;
    switch (FPhase) {
    case phTitle:
        StartRound();
        TitleSequence();
        if (FPhase == phQuit) {
            Close();
            return;
        }
        // The opening frame started the clock; the round's time starts with its first frame
        // of play. A press left over from the title screens must not fire or reload.
        FRoundStart = -1.0;
        GKScreen.MouseButton = 0;
        break;
    case phPlaying:
        RoundIdle(Done);
        if (GKInput.IsKeyDown(vk::F12)) FPhase = phRoundOver;
        break;
    case phRoundOver:
        FPhase = phHighScore;
        break;
    case phAborted:
        FPhase = phTitle;
        break;
    case phHighScore:
        RunHighScores();
        FPhase = phTitle;
        break;
    case phQuit:
        Close();
        break;
    default:
        break; // an unknown phase does nothing
    }
}
