// The opening of every cycle: two title pictures, then either the end of the program or name
// entry; the fade into the round's first frame follows (game/RoundLoop.cpp). Either picture
// opens the options screen (screens/OptionsScreen.cpp) and comes back.
#include "screens/PictureScreen.h"
#include "screens/palette.h"
#include "shell/MainUnit.h"

namespace {

constexpr uint32_t kPollSleepMs = 10;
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

    ShowTitlePicture("Title2");
    System.Sleep(kSecondPicturePauseMs);
    do {
        System.Sleep(kPollSleepMs);
        OfferOptions("Title2");
    } while (!GKInput.IsKeyDown(vk::Space) && !GKInput.IsKeyDown(vk::Escape));

    // Asked again: with Space and Escape both held, Escape wins.
    if (GKInput.IsKeyDown(vk::Escape)) {
        GKScreen.FadeOut(kFadeSteps);
        FPhase = phQuit;
        return;
    }
    GKScreen.FadeOut(kFadeSteps);
    EnterName();
}
