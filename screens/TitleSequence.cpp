// The opening of every cycle: two title pictures, then either the end of the program or name
// entry; the fade into the round's first frame follows (game/RoundLoop.cpp). Either picture
// opens the options screen and comes back (screens/TitleOptionsLabel.cpp). Where an online table
// was named, the second picture also offers the daily round (D, or the pad's X), and the round's
// ticket is asked for as name entry opens. Space, Enter or a click beside the options label go
// on; Escape skips the first picture and ends the program on the second. A press made while a
// picture fades in counts once it is up (screens/PressLatch.h).
#include "screens/PictureScreen.h"
#include "screens/PressLatch.h"
#include "screens/palette.h"
#include "shell/MainUnit.h"

namespace {

// The first picture's longest stay, counted in sleeps rather than wall-clock time.
constexpr uint32_t kFirstPictureLimitMs = 5000;
// A key still held from the first picture must not skip the second one at once.
constexpr uint32_t kSecondPicturePauseMs = 500;

// The keys a title picture looks at.
const std::vector<int> kTitleKeys = {vk::Space, vk::Return, vk::Escape, vk::O,
                                     vk::PadY,  vk::D,      vk::PadX};

} // namespace

TAAForm::TitleAsks TAAForm::LookAtTitle(const std::string& Picture, TPressLatch& Keys) {
    // Clicks wait in the queue; a click on the options label opens the options, one beside it
    // goes on.
    Application.ProcessMessages();
    const bool clicked = TakeLeftClick();
    const bool onLabel = clicked && OnOptionsLabel(System.GetCursorPos());
    TitleAsks asks;
    asks.options = OfferOptions(Picture, &Keys, onLabel);
    if (asks.options) return asks;
    asks.goOn = (clicked && !onLabel) || Keys.Held(vk::Space) || Keys.Held(vk::Return);
    asks.leave = Keys.Held(vk::Escape);
    asks.daily = Keys.Held(vk::D) || Keys.Held(vk::PadX);
    return asks;
}

void TAAForm::TitleSequence() {
    {
        TPressLatch keys(GKInput, kTitleKeys);
        ShowTitlePicture("Title1", &keys);
        uint32_t waited = 0;
        for (;;) {
            waited += kPollSleepMs;
            System.Sleep(kPollSleepMs);
            const TitleAsks asks = LookAtTitle("Title1", keys);
            if (asks.options) waited = 0; // back from the options: a whole stay again
            if (asks.goOn || asks.leave) break;
            if (waited >= kFirstPictureLimitMs) break;
        }
        GKScreen.FadeOut(kFadeSteps);
    }

    // Where an online table was named, the picture's panel has a row for the daily round.
    const bool offersDaily = OffersDailyRound();
    const std::string secondPicture = offersDaily ? "Title2Daily" : "Title2";
    TPressLatch keys(GKInput, kTitleKeys);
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
        asks = LookAtTitle(secondPicture, keys);
        daily = offersDaily && asks.daily;
    } while (!daily && !asks.goOn && !asks.leave);

    // Asked again: with Space and Escape both held, Escape wins.
    if (keys.Held(vk::Escape)) {
        GKScreen.FadeOut(kFadeSteps);
        FPhase = phQuit;
        return;
    }
    GKScreen.FadeOut(kFadeSteps);
    AskForTicket(daily);
    EnterName();
}
