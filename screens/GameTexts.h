#pragma once
// The words the game draws itself, and the pictures it shows, in each of its languages.
#include "shell/Language.h"

struct TGameTexts {
    // In the glyph font, which draws capitals, digits and a little punctuation (GlyphTable.h).
    const char* ScoreLabel;    // before the score, top right of a round: "Score:"
    const char* ClockLabel;    // before the round's clock, top left: "Zeit:"
    const char* Paused;        // in the middle of a paused round: "PAUSE"
    const char* PauseHint;     // under it, how to go on: "P / START: WEITER"
    const char* ReloadHint;    // blinking by the empty magazine: "NACHLADEN"
    const char* PictureSuffix; // the language's full-screen pictures: "Title1" + suffix
    // The online table's answer in the high score screen's footer: in the outline font, so in
    // Windows-1252, and short enough to stay right of the round's result.
    const char* OnlineRank;          // before the rank: "Online: Platz "
    const char* OnlineRefused;       // the service will not take the round
    const char* OnlineOtherVersion;  // refused: the service plays another version of the game
    const char* OnlineLater;         // not sent now; it goes with the next round
    const char* OnlineNotUnderstood; // the answer was not the service's; it goes again later
    const char* OnlineNoTicket;      // played without the service's ticket: not sent
    // A daily round's answer in its place: "Heute: Rang " 3 " von " 41; where that crowds the
    // result, "Heute: " 3 "/" 41.
    const char* OnlineDayRank;
    const char* OnlineDayOf;
    const char* OnlineDayShort;
    // On name entry before today's round, where the name has played it: the name (or NoName for
    // the empty one), PlayedToday, its score and PointOne or PointMany.
    const char* PlayedToday; // " hat heute schon gespielt: "
    const char* NoName;      // "(ohne Namen)"
    // The name picker's actions, in the outlined font (Windows-1252).
    const char* PickerSpace;
    const char* PickerDelete;
    const char* PickerEnd;
    // The round's result, under the high score table and on a replay's last card, in the
    // outline font (Windows-1252): "Deine Runde: 560 Punkte · 28 Treffer aus 40 Schuss (70 %)".
    // Words for one and for more; the accuracy a format of the whole percentage.
    const char* ResultLabel;
    const char* PointOne;
    const char* PointMany;
    const char* HitOne;
    const char* HitMany;
    const char* HitsOf; // between the hits and the shots: "aus"
    const char* ShotOne;
    const char* ShotMany;
    const char* Accuracy; // " (%d %%)"
    // Watching a recorded round (outline font, Windows-1252): the label in its corner, and the
    // key that leaves its last card.
    const char* ReplayLabel; // "WIEDERHOLUNG"
    const char* GoOnHint;    // "Leertaste = weiter"
};

const TGameTexts& GameTexts(TLanguage language);
