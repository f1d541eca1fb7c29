#include "screens/GameTexts.h"

namespace {

constexpr TGameTexts kGerman = {
    .ScoreLabel = "Score:",
    .ClockLabel = "Zeit:",
    .Paused = "PAUSE",
    .PauseGoesOn = "WEITER",
    .ReloadHint = "NACHLADEN",
    .OnlineRank = "Online: Platz ",
    .OnlineRefused = "Online: abgelehnt",
    .OnlineOtherVersion = "Online: Update n\xF6tig",
    .OnlineLater = "Online: folgt sp\xE4ter",
    .OnlineNotUnderstood = "Online: unklar",
    .OnlineNoTicket = "Online: ohne Ticket",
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
    .PauseGoesOn = "CONTINUE",
    .ReloadHint = "RELOAD",
    .OnlineRank = "Online: rank ",
    .OnlineRefused = "Online: refused",
    .OnlineOtherVersion = "Online: other version",
    .OnlineLater = "Online: sent later",
    .OnlineNotUnderstood = "Online: answer unclear",
    .OnlineNoTicket = "Online: no ticket",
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
