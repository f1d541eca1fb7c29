#pragma once
// The options screen's words in each of the game's languages, in the outline font's
// Windows-1252. Every text must be given: one left out does not compile
// (engine/LanguageList.h).
#include "engine/LanguageList.h"

struct TOptionTexts {
    const char* Label = TextLeftOut();   // in the title pictures' footer, opening the options
    const char* Heading = TextLeftOut(); // above the items
    // The items.
    const char* Volume = TextLeftOut();
    const char* Language = TextLeftOut();
    const char* Display = TextLeftOut();
    const char* Scaling = TextLeftOut();
    const char* Rumble = TextLeftOut();
    const char* AimSpeed = TextLeftOut();
    const char* TitleRound = TextLeftOut(); // the round the title plays when nobody plays
    const char* OnlineTable = TextLeftOut();
    const char* Back = TextLeftOut();
    // Their values (a language is named in its own words, engine/LanguageList.h).
    const char* Fullscreen = TextLeftOut();
    const char* Window = TextLeftOut();
    const char* Sharp = TextLeftOut();
    const char* Fill = TextLeftOut();
    const char* On = TextLeftOut();
    const char* Off = TextLeftOut();
    const char* Silent = TextLeftOut(); // the title's round, without its sounds
    // The footer: how to go through the items.
    const char* Hint = TextLeftOut();
};

const TOptionTexts& OptionTexts(TLanguage language);
