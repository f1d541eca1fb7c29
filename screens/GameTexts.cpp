#include "screens/GameTexts.h"

namespace {

constexpr TGameTexts kGerman = {
    .ScoreLabel = "Score:",
    .ClockLabel = "Zeit:",
    .Paused = "PAUSE",
    .PauseGoesOn = "WEITER",
    .ReloadHint = "NACHLADEN",
    .DailyLabel = "HEUTE",
    .DailyChosen = "Runde des Tages",
    .OnlineRank = "Online: Platz ",
    .OnlineDayRank = "Heute: Rang ",
    .RankOf = " von ",
    .OnlineDayShort = "Heute: ",
    .OnlineRefused = "Online: abgelehnt",
    .OnlineOtherVersion = "Online: Update n\xF6tig",
    .OnlineLater = "Online: folgt sp\xE4ter",
    .OnlineNotUnderstood = "Online: unklar",
    .OnlineNoTicket = "Online: ohne Ticket",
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
    .PauseGoesOn = "CONTINUE",
    .ReloadHint = "RELOAD",
    .DailyLabel = "TODAY",
    .DailyChosen = "Today's round",
    .OnlineRank = "Online: rank ",
    .OnlineDayRank = "Today: rank ",
    .RankOf = " of ",
    .OnlineDayShort = "Today: ",
    .OnlineRefused = "Online: refused",
    .OnlineOtherVersion = "Online: other version",
    .OnlineLater = "Online: sent later",
    .OnlineNotUnderstood = "Online: answer unclear",
    .OnlineNoTicket = "Online: no ticket",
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

std::string CountText(const TGameTexts& texts, int64_t count) {
    std::string digits = std::to_string(count);
    if (count < 10000) return digits;
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, texts.ThousandsSeparator);
    return digits;
}
