// The opening of every cycle: two title pictures, then either the end of the program or name
// entry; the fade into the round's first frame follows (game/RoundLoop.cpp). Either picture
// opens the options screen and comes back (screens/TitleOptionsLabel.cpp). Where an online table
// was named, the second picture also offers the daily round (D, or the pad's X) and the online
// tables (T, screens/TitleTablesLabel.cpp), and the round's ticket is asked for as name entry
// opens.
#include "screens/PictureScreen.h"
#include "screens/palette.h"
#include "shell/MainUnit.h"

namespace {

// The first picture's longest stay, counted in sleeps rather than wall-clock time.
constexpr uint32_t kFirstPictureLimitMs = 5000;
// A key still held from the first picture must not skip the second one at once.
constexpr uint32_t kSecondPicturePauseMs = 500;

} // namespace

void TAAForm::TitleSequence() {
    ShowTitlePicture("Title1");
    uint32_t waited = 0;
    for (;;) {
        waited += kPollSleepMs;
        System.Sleep(kPollSleepMs);
        if (OfferOptions("Title1")) waited = 0; // back from the options: a whole stay again
        if (GKInput.IsKeyDown(vk::Space) || GKInput.IsKeyDown(vk::Escape)) break;
        if (waited >= kFirstPictureLimitMs) break;
    }
    GKScreen.FadeOut(kFadeSteps);

    // Where an online table was named, the picture's panel has a row for the daily round.
    const bool offersDaily = OffersDailyRound();
    const std::string secondPicture = offersDaily ? "Title2Daily" : "Title2";
    ShowTitlePicture(secondPicture);
    System.Sleep(kSecondPicturePauseMs);
    bool daily = false;
    do {
        System.Sleep(kPollSleepMs);
        OfferOptions(secondPicture);
        OfferOnlineTables(secondPicture);
        daily = offersDaily && (GKInput.IsKeyDown(vk::D) || GKInput.IsKeyDown(vk::PadX));
    } while (!daily && !GKInput.IsKeyDown(vk::Space) && !GKInput.IsKeyDown(vk::Escape));

    // Asked again: with Space and Escape both held, Escape wins.
    if (GKInput.IsKeyDown(vk::Escape)) {
        GKScreen.FadeOut(kFadeSteps);
        FPhase = phQuit;
        return;
    }
    GKScreen.FadeOut(kFadeSteps);
    FDailyChosen = daily;
    AskForTicket(daily);
    EnterName();
}
