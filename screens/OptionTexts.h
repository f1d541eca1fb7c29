#pragma once
// The options screen's words in each of the game's languages, in the outline font's
// Windows-1252.
#include "shell/Language.h"

struct TOptionTexts {
    const char* Label;   // in the title pictures' footer, opening the options
    const char* Heading; // above the items
    // The items.
    const char* Volume;
    const char* Language;
    const char* Display;
    const char* Scaling;
    const char* Rumble;
    const char* AimSpeed;
    const char* OnlineTable;
    const char* Back;
    // Their values (a language is named in its own words, shell/Language.h).
    const char* Fullscreen;
    const char* Window;
    const char* Sharp;
    const char* Fill;
    const char* On;
    const char* Off;
    // The footer: how to go through the items.
    const char* Hint;
};

const TOptionTexts& OptionTexts(TLanguage language);
