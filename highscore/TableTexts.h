#pragma once
// The words of the online tables on the high score screen, in the outline font's Windows-1252.
// Every text must be given: one left out does not compile (engine/LanguageList.h).
#include "engine/LanguageList.h"

struct TTableTexts {
    // Where the tables are offered: the key and the controller's button, then what they open,
    // in the footer of the high score screen; and the second title picture's label.
    const char* Keys = TextLeftOut();   // "T, Y"
    const char* Tables = TextLeftOut(); // "Online-Bestenlisten"
    const char* Short = TextLeftOut();  // "Online", where the longer word has no room
    const char* TitleLabel = TextLeftOut();
    // The tables' headings. DD, MM, YYYY and WW stand for the day's, the month's, the year's
    // and the week's numbers.
    const char* Today = TextLeftOut();
    const char* Week = TextLeftOut();
    const char* Whole = TextLeftOut();
    // Over the columns.
    const char* Rank = TextLeftOut();
    const char* Name = TextLeftOut();
    const char* Points = TextLeftOut();
    const char* Watched = TextLeftOut();
    // A page's ranks in the footer: "Platz 11–20 von 128".
    const char* Ranks = TextLeftOut();
    const char* Of = TextLeftOut();
    const char* Empty = TextLeftOut(); // a table without an entry yet
    // How to go through the tables, in the footer of a table's page.
    const char* Hint = TextLeftOut();
    // What is on its way, or why it did not come: one line.
    const char* Loading = TextLeftOut();
    const char* Unreachable = TextLeftOut();
    const char* LoadingRecording = TextLeftOut();
    const char* RecordingRefused = TextLeftOut(); // it does not replay to the entry
    const char* RecordingGone = TextLeftOut();    // the entry is no longer on the table
};

const TTableTexts& TableTexts(TLanguage language);
