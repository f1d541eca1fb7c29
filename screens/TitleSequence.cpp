// The opening of every cycle: two title pictures, then either the end of the program or name
// entry; the fade into the round's first frame follows (game/RoundLoop.cpp). Either picture
// opens the options screen and comes back (screens/TitleOptionsLabel.cpp). Where an online table
// was named, the second picture also offers the daily round (D, or the pad's X) and the online
// tables (T, screens/TitleTablesLabel.cpp), and the round's ticket is asked for as name entry
// opens. When nobody plays for a while, the second picture plays a round (screens/TitleRound.h)
// until a key or button ends it; a round that runs to its end leads round to the first picture.
#include "screens/PictureScreen.h"
#include "screens/TitleRound.h"
#include "screens/palette.h"
#include "shell/MainUnit.h"

#include <optional>

namespace {

// The first picture's longest stay, counted in sleeps rather than wall-clock time.
constexpr uint32_t kFirstPictureLimitMs = 5000;
// A key still held from the first picture must not skip the second one at once.
constexpr uint32_t kSecondPicturePauseMs = 500;

// The first picture, until Space or Escape, or for its longest stay.
void FirstPicture(TAAForm& form) {
    form.ShowTitlePicture("Title1");
    uint32_t waited = 0;
    for (;;) {
        waited += kPollSleepMs;
        form.System.Sleep(kPollSleepMs);
        if (form.OfferOptions("Title1")) waited = 0; // back from the options: a whole stay again
        if (form.GKInput.IsKeyDown(vk::Space) || form.GKInput.IsKeyDown(vk::Escape)) break;
        if (waited >= kFirstPictureLimitMs) break;
    }
    form.GKScreen.FadeOut(kFadeSteps);
}

// The second picture, until Space, Escape or D (`daily`); false when the round it played while
// nobody played ran to its end, and the sequence goes round.
bool SecondPicture(TAAForm& form, bool& daily) {
    // Where an online table was named, the picture's panel has a row for the daily round.
    const bool offersDaily = form.OffersDailyRound();
    const std::string picture = offersDaily ? "Title2Daily" : "Title2";
    form.ShowTitlePicture(picture);
    form.System.Sleep(kSecondPicturePauseMs);
    std::optional<TTitleRoundSearch> titleRound;
    if (form.FTitleRound != TitleRoundSetting::Off && form.WatchRecording) titleRound.emplace(form);
    uint32_t idle = 0;
    TPoint pointer = form.System.GetCursorPos();
    do {
        form.System.Sleep(kPollSleepMs);
        if (form.OfferOptions(picture) || form.OfferOnlineTables(picture)) idle = 0;
        daily = offersDaily && (form.GKInput.IsKeyDown(vk::D) || form.GKInput.IsKeyDown(vk::PadX));
        if (!titleRound) continue;
        // Nobody plays while no key is held and the pointer rests.
        const TPoint now = form.System.GetCursorPos();
        idle = form.GKInput.AnyKeyDown() || now != pointer ? 0 : idle + kPollSleepMs;
        pointer = now;
        if (idle < kTitleRoundAfterMs || !titleRound->Ended()) continue;
        if (!titleRound->Found()) {
            titleRound.reset(); // none to play: the picture stays
            continue;
        }
        form.GKScreen.FadeOut(kFadeSteps);
        if (!form.WatchRecording(*titleRound->Found(), true)) return false;
        // A key or button ended it: back to the picture, which takes the press for none of its
        // own.
        form.ShowTitlePicture(picture);
        while (form.GKInput.AnyKeyDown()) form.System.Sleep(kPollSleepMs);
        idle = 0;
        pointer = form.System.GetCursorPos();
    } while (!daily && !form.GKInput.IsKeyDown(vk::Space) && !form.GKInput.IsKeyDown(vk::Escape));
    return true;
}

} // namespace

void TAAForm::TitleSequence() {
    bool daily = false;
    do FirstPicture(*this);
    while (!SecondPicture(*this, daily));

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
