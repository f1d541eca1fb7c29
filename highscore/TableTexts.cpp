/*
 * Holds the online tables' words in German and English and hands out the set for a language.
 * OnlineTablePage.cpp replaces DD, MM, YYYY and WW in the headings, so these have to be spelled
 * exactly so.
 */
#include "highscore/TableTexts.h"

namespace {

// In Hint the string is split after \xFC because a hex escape takes in every hex digit that
// follows, and the "c" of "ck" is one.
constexpr TTableTexts kGerman = {
    .Keys = "T, Y",
    .Tables = "Online-Bestenlisten",
    .Short = "Online",
    .TitleLabel = "T: Online",
    .Today = "Heute \xB7 DD.MM.YYYY",
    .Week = "Woche WW \xB7 YYYY",
    .Whole = "Alle Zeiten",
    .Rank = "Platz",
    .Name = "Name",
    .Points = "Punkte",
    .Watched = "gesehen",
    .Ranks = "Platz ",
    .Of = " von ",
    .Empty = "Noch keine Runde",
    .Hint = "Pfeile: Liste und Eintrag  \x95  Enter: ansehen  \x95  Esc: zur\xFC"
            "ck",
    .Loading = "Online-Bestenliste wird geladen \x85",
    .Unreachable = "Online-Bestenliste nicht erreichbar",
    .LoadingRecording = "Aufzeichnung wird geladen \x85",
    .RecordingRefused = "Aufzeichnung passt nicht zum Eintrag",
    .RecordingGone = "Eintrag nicht mehr in der Liste",
};

// Ranks and Of carry their own blanks, as the numbers are joined on directly: "ranks " and " of "
// give "ranks 11–20 of 41".
constexpr TTableTexts kEnglish = {
    .Keys = "T, Y",
    .Tables = "online tables",
    .Short = "online",
    .TitleLabel = "T: Online",
    .Today = "Today \xB7 YYYY-MM-DD",
    .Week = "Week WW \xB7 YYYY",
    .Whole = "All time",
    .Rank = "Rank",
    .Name = "Name",
    .Points = "Points",
    .Watched = "watched",
    .Ranks = "ranks ",
    .Of = " of ",
    .Empty = "No rounds yet",
    .Hint = "Arrows: table and entry  \x95  Enter: watch  \x95  Esc: back",
    .Loading = "Loading the online table \x85",
    .Unreachable = "The online table cannot be reached",
    .LoadingRecording = "Loading the recording \x85",
    .RecordingRefused = "The recording does not match the entry",
    .RecordingGone = "The entry is no longer on the table",
};

constexpr PerLanguage<TTableTexts> kTexts(kGerman, kEnglish);

} // namespace

const TTableTexts& TableTexts(TLanguage language) {
    return kTexts[language];
}
