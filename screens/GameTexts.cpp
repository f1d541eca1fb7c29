#include "screens/GameTexts.h"

namespace {

constexpr TGameTexts kGerman = {
    .ScoreLabel = "Score:",
    .ClockLabel = "Zeit:",
    .Paused = "PAUSE",
    .PauseHint = "P / START: WEITER",
    .ReloadHint = "NACHLADEN",
    .OnlineRank = "Online: Rang ",
    .OnlineRefused = "Online: abgelehnt",
    .OnlineOtherVersion = "Online: Update n\xF6tig",
    .OnlineLater = "Online: folgt sp\xE4ter",
    .OnlineNotUnderstood = "Online: unklar",
    .OnlineNoTicket = "Online: ohne Ticket",
    .OnlineDayRank = "Heute: Rang ",
    .OnlineDayOf = " von ",
    .OnlineDayShort = "Heute: ",
    .ThousandsSeparator = ".",
    .PlayedToday = " hat heute schon gespielt: ",
    .NoName = "(ohne Namen)",
    .PickerSpace = "Leer",
    .PickerDelete = "L\xF6schen",
    .PickerEnd = "Ende",
    .ResultLabel = "Deine Runde:",
    .PointOne = "Punkt",
    .PointMany = "Punkte",
    .HitOne = "Treffer",
    .HitMany = "Treffer",
    .HitsOf = "aus",
    .ShotOne = "Schuss",
    .ShotMany = "Schuss",
    .Accuracy = " (%d\xA0%%)", // a no-break space before the sign, as German writes it
    .ReplayLabel = "WIEDERHOLUNG",
    .GoOnHint = "Leertaste = weiter",
};

constexpr TGameTexts kEnglish = {
    .ScoreLabel = "Score:",
    .ClockLabel = "Time:",
    .Paused = "PAUSE",
    .PauseHint = "P / START: CONTINUE",
    .ReloadHint = "RELOAD",
    .OnlineRank = "Online: rank ",
    .OnlineRefused = "Online: refused",
    .OnlineOtherVersion = "Online: other version",
    .OnlineLater = "Online: sent later",
    .OnlineNotUnderstood = "Online: answer unclear",
    .OnlineNoTicket = "Online: no ticket",
    .OnlineDayRank = "Today: rank ",
    .OnlineDayOf = " of ",
    .OnlineDayShort = "Today: ",
    .ThousandsSeparator = ",",
    .PlayedToday = " has played today: ",
    .NoName = "(no name)",
    .PickerSpace = "Space",
    .PickerDelete = "Delete",
    .PickerEnd = "End",
    .ResultLabel = "Your round:",
    .PointOne = "point",
    .PointMany = "points",
    .HitOne = "hit",
    .HitMany = "hits",
    .HitsOf = "of",
    .ShotOne = "shot",
    .ShotMany = "shots",
    .Accuracy = " (%d%%)",
    .ReplayLabel = "REPLAY",
    .GoOnHint = "Space = continue",
};

constexpr PerLanguage<TGameTexts> kTexts(kGerman, kEnglish);

} // namespace

const TGameTexts& GameTexts(TLanguage language) {
    return kTexts[language];
}
