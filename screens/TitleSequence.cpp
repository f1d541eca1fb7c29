// The opening of every cycle: two title pictures, then either the end of the program or name
// entry; the fade into the round's first frame follows (game/RoundLoop.cpp). Either picture
// opens the options screen and comes back (screens/TitleOptionsLabel.cpp). Where an online table
// was named, the second picture also offers the daily round (D, or the pad's X) and the online
// tables (T, screens/TitleTablesLabel.cpp), and the round's ticket is asked for as name entry
// opens. The keys are the player's (engine/Controls.h): at first Space, Enter or A go on, as a
// click beside the labels does; Escape or B skip the first picture and end the program on the
// second. A press made while a picture fades in counts once it is up (screens/PressLatch.h).
// When nobody plays for a while, the second picture plays a round (screens/TitleRound.h) until
// a key or button ends it; a round that runs to its end leads round to the first picture.
#include "screens/PictureScreen.h"
#include "screens/PressLatch.h"
#include "screens/TitleRound.h"
#include "screens/palette.h"
#include "shell/MainUnit.h"

#include <algorithm>
#include <optional>

namespace {

// The first picture's longest stay, counted in sleeps rather than wall-clock time.
constexpr uint32_t kFirstPictureLimitMs = 5000;
// A key still held from the first picture must not skip the second one at once.
constexpr uint32_t kSecondPicturePauseMs = 500;

constexpr engine::Action kTitleActions[] = {engine::Action::GoOn, engine::Action::Skip,
                                            engine::Action::Quit, engine::Action::Options,
                                            engine::Action::Daily};

// The first picture, until the player goes on or skips it, or for its longest stay.
void FirstPicture(TAAForm& form) {
    TPressLatch keys(form.GKInput, form.TitleInputs());
    form.ShowTitlePicture("Title1", &keys);
    uint32_t waited = 0;
    for (;;) {
        waited += kPollSleepMs;
        form.System.Sleep(kPollSleepMs);
        const TAAForm::TitleAsks asks = form.LookAtTitle("Title1", keys, false);
        if (asks.options) waited = 0; // back from the options: a whole stay again
        if (asks.goOn || asks.leave) break;
        if (waited >= kFirstPictureLimitMs) break;
    }
    form.GKScreen.FadeOut(kFadeSteps);
}

// What the player chose on the second picture.
struct SecondChoice {
    bool daily = false;
    bool quit = false;
};

// The second picture, until the player goes on, quits or chooses the daily round; nothing when
// the round it played while nobody played ran to its end, and the sequence goes round.
std::optional<SecondChoice> SecondPicture(TAAForm& form) {
    // Where an online table was named, the picture's panel has a row for the daily round.
    const bool offersDaily = form.OffersDailyRound();
    const std::string picture = offersDaily ? "Title2Daily" : "Title2";
    TPressLatch keys(form.GKInput, form.TitleInputs());
    form.ShowTitlePicture(picture, &keys);
    // Presses during the pause count as those during the fade-in do.
    for (uint32_t paused = 0; paused < kSecondPicturePauseMs; paused += kPollSleepMs) {
        form.System.Sleep(kPollSleepMs);
        keys.Look();
    }
    std::optional<TTitleRoundSearch> titleRound;
    if (form.FTitleRound != TitleRoundSetting::Off && form.WatchRecording) titleRound.emplace(form);
    uint32_t idle = 0;
    TPoint pointer = form.System.GetCursorPos();
    TAAForm::TitleAsks asks;
    SecondChoice choice;
    do {
        form.System.Sleep(kPollSleepMs);
        asks = form.LookAtTitle(picture, keys, true);
        if (asks.options) idle = 0;
        choice.daily = offersDaily && asks.daily;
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
        if (!form.WatchRecording(*titleRound->Found(), true)) return std::nullopt;
        // A key or button ended it: back to the picture, which takes the press for none of its
        // own.
        form.ShowTitlePicture(picture);
        while (form.GKInput.AnyKeyDown()) form.System.Sleep(kPollSleepMs);
        form.ConsumePresses();
        keys.Clear();
        idle = 0;
        pointer = form.System.GetCursorPos();
    } while (!choice.daily && !asks.goOn && !asks.leave);
    // Asked again: with going on and quitting both held, quitting wins.
    choice.quit = form.ActionHeld(engine::Action::Quit, &keys);
    return choice;
}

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
    // Clicks wait in the queue; a click on a label opens its screen, one beside them goes on.
    Application.ProcessMessages();
    const bool clicked = TakeLeftClick();
    const TPoint pointer = System.GetCursorPos();
    const bool onOptions = clicked && OnOptionsLabel(pointer);
    const bool onTables = clicked && Second && OnTablesLabel(pointer);
    TitleAsks asks;
    asks.options = OfferOptions(Picture, &Keys, onOptions) ||
                   (Second && OfferOnlineTables(Picture, &Keys, onTables));
    if (asks.options) return asks;
    asks.goOn = (clicked && !onOptions && !onTables) || ActionHeld(engine::Action::GoOn, &Keys);
    asks.leave = ActionHeld(Second ? engine::Action::Quit : engine::Action::Skip, &Keys);
    asks.daily = Second && ActionHeld(engine::Action::Daily, &Keys);
    return asks;
}

void TAAForm::TitleSequence() {
    std::optional<SecondChoice> choice;
    do {
        FirstPicture(*this);
        choice = SecondPicture(*this);
    } while (!choice);
    GKScreen.FadeOut(kFadeSteps);
    if (choice->quit) {
        FPhase = phQuit;
        return;
    }
    FDailyChosen = choice->daily;
    AskForTicket(choice->daily);
    EnterName();
}
