// The phase driver: one step of the game cycle per idle call.
#include "shell/MainUnit.h"

void TAAForm::ApplicationIdle(bool& Done) {
    Done = false;
    // A round that ended (the clock, F12, Escape) no longer maps the player's presses.
    if (FPhase != phPlaying) GKInput.SetRoundInPlay(false);
    switch (FPhase) {
    case phTitle: {
        const uint32_t randomState = RandomGenerator().RandSeed;
        StartRound();
        TitleSequence();
        if (FPhase == phQuit) {
            Close();
            return;
        }
        // Nothing pressed on the name screen reaches the round; dropped before the round's
        // recording starts, which begins with the round's own questions.
        ConsumePresses();
        // On the online table's ticket, when one came: the round is set up again on its seed.
        const uint32_t roundState = TakeTicket(randomState);
        if (OnRoundOpening) OnRoundOpening(roundState);
        OpenRound();
        break;
    }
    case phPlaying:
        RoundIdle(Done);
        if (GKInput.IsKeyDown(vk::F12)) FPhase = phRoundOver;
        if (FPhase == phRoundOver && OnRoundOver) OnRoundOver();
        break;
    case phRoundOver: FPhase = phHighScore; break;
    case phAborted:
        // Its ticket took no round: it serves the next one.
        KeepUnusedTicket();
        FPhase = phTitle;
        break;
    case phHighScore:
        RunHighScores();
        FPhase = phTitle;
        break;
    case phQuit: Close(); break;
    default: break; // an unknown phase does nothing
    }
}
