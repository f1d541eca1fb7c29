#pragma once
// The words the game draws itself, and the pictures it shows, in each of its languages.
#include "shell/Language.h"

struct TGameTexts {
    const char* ScoreLabel;    // before the score, top right of a round: "Score:"
    const char* ClockLabel;    // before the round's clock, top left: "Zeit:"
    const char* Paused;        // in the middle of a paused round: "PAUSE"
    const char* PictureSuffix; // the language's full-screen pictures: "Title1" + suffix
    // The online table's answer in the high score screen's footer: in the outline font, so in
    // Windows-1252, and short enough to stay left of the footer's own words.
    const char* OnlineRank;          // before the rank: "Online: Platz "
    const char* OnlineRefused;       // the service will not take the round
    const char* OnlineOtherVersion;  // refused: the service plays another version of the game
    const char* OnlineLater;         // not sent now; it goes with the next round
    const char* OnlineNotUnderstood; // the answer was not the service's; it goes again later
    const char* OnlineNoTicket;      // played without the service's ticket: not sent
    // The name picker's actions, in the outlined font (Windows-1252).
    const char* PickerSpace;
    const char* PickerDelete;
    const char* PickerEnd;
};

const TGameTexts& GameTexts(TLanguage language);
