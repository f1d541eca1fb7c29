#pragma once
// The words the game draws itself in each of its languages. Every text must be given: one
// left out does not compile (engine/LanguageList.h).
#include "engine/LanguageList.h"

#include <cstdint>
#include <string>

struct TGameTexts {
    // In the glyph font, which draws capitals, digits and a little punctuation (GlyphTable.h).
    const char* ScoreLabel = TextLeftOut(); // before the score, top right of a round: "Score:"
    const char* ClockLabel = TextLeftOut(); // before the round's clock, top left: "Zeit:"
    const char* Paused = TextLeftOut();     // in the middle of a paused round: "PAUSE"
    // Under it, how to go on, after the pause's keys as bound: "P / START: WEITER".
    const char* PauseGoesOn = TextLeftOut();
    const char* ReloadHint = TextLeftOut(); // blinking by the empty magazine: "NACHLADEN"
    // Beside the clock in today's round, which is the same for everyone: "HEUTE" (capital
    // letters without accents, as the glyph font has them).
    const char* DailyLabel = TextLeftOut();
    // Today's round named on the name screen, in the outline font (Windows-1252).
    const char* DailyChosen = TextLeftOut(); // "Runde des Tages"
    // The online table's answer in the high score screen's footer: in the outline font, so in
    // Windows-1252, and short enough to stay right of the round's result.
    // Before the rank: "Online: Platz "; then, where it leaves room beside the result, RankOf and
    // the table's entries: "Online: Platz 3 von 41.207".
    const char* OnlineRank = TextLeftOut();
    // A daily round's rank on today's table: "Heute: Rang " 3 " von " 41; where that crowds the
    // result, "Heute: " 3 "/" 41.
    const char* OnlineDayRank = TextLeftOut();
    const char* RankOf = TextLeftOut(); // between a rank and its table's size: " von "
    const char* OnlineDayShort = TextLeftOut();
    const char* OnlineRefused = TextLeftOut(); // the service will not take the round
    const char* OnlineOtherVersion =
        TextLeftOut(); // refused: the service plays another version of the game
    const char* OnlineLater = TextLeftOut(); // not sent now; it goes with the next round
    const char* OnlineNotUnderstood =
        TextLeftOut(); // the answer was not the service's; it goes again later
    const char* OnlineNoTicket = TextLeftOut(); // played without the service's ticket: not sent
    // Between the thousands of a number of five digits or more: "41.207".
    const char* ThousandsSeparator = TextLeftOut();
    // On name entry before today's round, where the name has played it: the name (or NoName for
    // the empty one), PlayedToday, its score and PointOne or PointMany.
    const char* PlayedToday = TextLeftOut(); // " hat heute schon gespielt: "
    const char* NoName = TextLeftOut();      // "(ohne Namen)"
    // The name picker's actions, in the outlined font (Windows-1252).
    const char* PickerSpace = TextLeftOut();
    const char* PickerDelete = TextLeftOut();
    const char* PickerEnd = TextLeftOut();
    // The round's result, under the high score table and on a replay's last card, in the
    // outline font (Windows-1252): "Deine Runde: 560 Punkte · 28 Treffer aus 40 Schuss (70 %)".
    // Words for one and for more; the accuracy a format of the whole percentage.
    const char* ResultLabel = TextLeftOut();
    const char* PointOne = TextLeftOut();
    const char* PointMany = TextLeftOut();
    const char* HitOne = TextLeftOut();
    const char* HitMany = TextLeftOut();
    const char* HitsOf = TextLeftOut(); // between the hits and the shots: "aus"
    const char* ShotOne = TextLeftOut();
    const char* ShotMany = TextLeftOut();
    const char* Accuracy = TextLeftOut(); // " (%d %%)"
    // Watching a recorded round (outline font, Windows-1252): the label in its corner, and the
    // key that leaves its last card.
    const char* ReplayLabel = TextLeftOut(); // "WIEDERHOLUNG"
    const char* GoOnHint = TextLeftOut();    // "Leertaste = weiter"
};

const TGameTexts& GameTexts(TLanguage language);

// A count as the language writes it: its thousands apart from five digits on ("41.207"; "4567").
std::string CountText(const TGameTexts& texts, int64_t count);
