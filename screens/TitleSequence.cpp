// The opening of every cycle: two title pictures, then either the end of the program or name
// entry; the fade into the round's first frame follows (game/RoundLoop.cpp). Either picture
// opens the options screen and comes back (screens/TitleOptionsLabel.cpp). Where an online table
// was named, the second picture also offers the daily round (D, or the pad's X), and the round's
// ticket is asked for as name entry opens. The keys are the player's (engine/Controls.h): at
// first Space, Enter or A go on, as a click beside the options label does; Escape or B skip the
// first picture and end the program on the second. A press made while a picture fades in counts
// once it is up (screens/PressLatch.h).
#include "screens/PictureScreen.h"
#include "screens/PressLatch.h"
#include "screens/palette.h"
#include "shell/MainUnit.h"

#include <algorithm>

namespace {

// The first picture's longest stay, counted in sleeps rather than wall-clock time.
constexpr uint32_t kFirstPictureLimitMs = 5000;
// A key still held from the first picture must not skip the second one at once.
constexpr uint32_t kSecondPicturePauseMs = 500;

constexpr engine::Action kTitleActions[] = {engine::Action::GoOn, engine::Action::Skip,
                                            engine::Action::Quit, engine::Action::Options,
                                            engine::Action::Daily};

} // namespace

std::vector<int> TAAForm::TitleInputs() {
    std::vector<int> inputs;
    for (const engine::Action action : kTitleActions)
        for (const int input : engine::InputsOf(FControls, action))
            if (std::find(inputs.begin(), inputs.end(), input) == inputs.end())
                inputs.push_back(input);
    return inputs;
}

bool TAAForm::ActionHeld(engine::Action Action, TPressLatch* Keys) {
    for (const int input : engine::InputsOf(FControls, Action))
        if (Keys ? Keys->Held(input) : GKInput.IsKeyDown(input)) return true;
    return false;
}

TAAForm::TitleAsks TAAForm::LookAtTitle(const std::string& Picture, TPressLatch& Keys,
                                        bool Second) {
    // Clicks wait in the queue; a click on the options label opens the options, one beside it
    // goes on.
    Application.ProcessMessages();
    const bool clicked = TakeLeftClick();
    const bool onLabel = clicked && OnOptionsLabel(System.GetCursorPos());
    TitleAsks asks;
    asks.options = OfferOptions(Picture, &Keys, onLabel);
    if (asks.options) return asks;
    asks.goOn = (clicked && !onLabel) || ActionHeld(engine::Action::GoOn, &Keys);
    asks.leave = ActionHeld(Second ? engine::Action::Quit : engine::Action::Skip, &Keys);
    asks.daily = Second && ActionHeld(engine::Action::Daily, &Keys);
    return asks;
}

void TAAForm::TitleSequence() {
    {
        TPressLatch keys(GKInput, TitleInputs());
        ShowTitlePicture("Title1", &keys);
        uint32_t waited = 0;
        for (;;) {
            waited += kPollSleepMs;
            System.Sleep(kPollSleepMs);
            const TitleAsks asks = LookAtTitle("Title1", keys, false);
            if (asks.options) waited = 0; // back from the options: a whole stay again
            if (asks.goOn || asks.leave) break;
            if (waited >= kFirstPictureLimitMs) break;
        }
        GKScreen.FadeOut(kFadeSteps);
    }

    // Where an online table was named, the picture's panel has a row for the daily round.
    const bool offersDaily = OffersDailyRound();
    const std::string secondPicture = offersDaily ? "Title2Daily" : "Title2";
    TPressLatch keys(GKInput, TitleInputs());
    ShowTitlePicture(secondPicture, &keys);
    // Presses during the pause count as those during the fade-in do.
    for (uint32_t paused = 0; paused < kSecondPicturePauseMs; paused += kPollSleepMs) {
        System.Sleep(kPollSleepMs);
        keys.Look();
    }
    TitleAsks asks;
    bool daily = false;
    do {
        System.Sleep(kPollSleepMs);
        asks = LookAtTitle(secondPicture, keys, true);
        daily = offersDaily && asks.daily;
    } while (!daily && !asks.goOn && !asks.leave);

    // Asked again: with Space and Escape both held, Escape wins.
    if (ActionHeld(engine::Action::Quit, &keys)) {
        GKScreen.FadeOut(kFadeSteps);
        FPhase = phQuit;
        return;
    }
    GKScreen.FadeOut(kFadeSteps);
    AskForTicket(daily);
    EnterName();
}
