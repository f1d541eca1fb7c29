#pragma once
// The words of "Save clip" (screens/ClipOffer.cpp), in the outline font, so in Windows-1252.
#include "shell/Language.h"

struct TClipTexts {
    const char* Offer;  // "C: Clip speichern"
    const char* Making; // how far, a format of the whole percentage: "Clip: %d %%"
    const char* Saved;  // before the clip's path: "Clip gespeichert:"
    const char* Failed; // "Clip nicht gespeichert"
};

const TClipTexts& ClipTexts(TLanguage language);
