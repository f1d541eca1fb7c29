#pragma once
// The controls page's words in each of the game's languages, in the outline font's
// Windows-1252, and how the page names the keys, mouse buttons and pad buttons: in the
// language's own words where it has them (Leertaste, Strg, linke Maustaste), by SDL's names
// otherwise. Every text must be given: one left out does not compile (engine/LanguageList.h).
#include "engine/Controls.h"
#include "engine/LanguageList.h"

#include <span>
#include <string>

// An input's name in a language.
struct TInputLabel {
    int input = 0;
    const char* label = TextLeftOut();
};

struct TControlTexts {
    const char* Heading = TextLeftOut(); // the page's, and the options screen's item leading there
    // The rows beside the bindings.
    const char* DeadZone = TextLeftOut();
    const char* HoldToFire = TextLeftOut();
    const char* AutoReload = TextLeftOut();
    const char* SwapFaceButtons = TextLeftOut(); // A/B and X/Y, for the other pad layout
    const char* Defaults = TextLeftOut();
    // The actions, in the order of engine::Action.
    const char* AimLeft = TextLeftOut();
    const char* AimRight = TextLeftOut();
    const char* AimUp = TextLeftOut();
    const char* AimDown = TextLeftOut();
    const char* Fire = TextLeftOut();
    const char* Reload = TextLeftOut();
    const char* Pause = TextLeftOut();
    const char* EndRound = TextLeftOut();
    const char* Abandon = TextLeftOut();
    const char* Options = TextLeftOut();
    const char* GoOn = TextLeftOut();
    const char* Skip = TextLeftOut();
    const char* Quit = TextLeftOut();
    const char* Daily = TextLeftOut();
    const char* Empty = TextLeftOut(); // a slot without an input
    // The line at the foot: how to go through the page, and what a choice did. Each %s is
    // filled in order: an action's name, an input's.
    const char* Hint = TextLeftOut();
    const char* WaitingForKey = TextLeftOut(); // %s: the action
    const char* WaitingForPad = TextLeftOut(); // %s: the action
    const char* Bound = TextLeftOut();         // %s: the action, %s: the input
    const char* Swapped = TextLeftOut();       // %s: the input, %s: the other action, %s: its new
    const char* Refused = TextLeftOut();       // %s: the action that would have no key
    const char* Cleared = TextLeftOut();       // %s: the action
    const char* DefaultsBack = TextLeftOut();
    const char* FaceButtonsSwapped = TextLeftOut();
    // The title pictures' hints, drawn over the pictures' own once the keys are not the game's
    // first ones: "%s drücken" on the first picture, and on the second where its keys lead.
    const char* PressKey = TextLeftOut();
    const char* TitleStart = TextLeftOut();
    const char* TitleQuit = TextLeftOut();
    const char* TitleDaily = TextLeftOut();
    // The inputs the language names itself.
    std::span<const TInputLabel> InputLabels;
};

const TControlTexts& ControlTexts(TLanguage language);

const char* ActionName(const TControlTexts& texts, engine::Action action);

// How the page and the hints name an input (0: the texts' Empty).
std::string InputLabel(int input, TLanguage language);
