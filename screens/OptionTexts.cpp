#include "screens/OptionTexts.h"

namespace {

constexpr TOptionTexts kGerman = {
    .Label = "Optionen",
    .Heading = "Optionen",
    .Volume = "Lautst\xE4rke",
    .Language = "Sprache",
    .Display = "Anzeige",
    .Scaling = "Skalierung",
    .Rumble = "Vibration",
    .AimSpeed = "Zielgeschwindigkeit",
    .TitleRound = "Titelrunde",
    .OnlineTable = "Online-Bestenliste",
    .Back = "Zur\xFC"
            "ck",
    .Fullscreen = "Vollbild",
    .Window = "Fenster",
    .Sharp = "scharf, ganzzahlig",
    .Fill = "bildf\xFCllend",
    .On = "an",
    .Off = "aus",
    .Silent = "ohne Ton",
    .Hint = "Pfeile: w\xE4hlen und \xE4ndern  \x95  Enter: weiter  \x95  Esc: zur\xFC"
            "ck",
};

constexpr TOptionTexts kEnglish = {
    .Label = "Options",
    .Heading = "Options",
    .Volume = "Volume",
    .Language = "Language",
    .Display = "Display",
    .Scaling = "Scaling",
    .Rumble = "Rumble",
    .AimSpeed = "Aim speed",
    .TitleRound = "Title round",
    .OnlineTable = "Online table",
    .Back = "Back",
    .Fullscreen = "Full screen",
    .Window = "Window",
    .Sharp = "sharp, whole steps",
    .Fill = "fill the screen",
    .On = "on",
    .Off = "off",
    .Silent = "silent",
    .Hint = "Arrows: choose and change  \x95  Enter: next  \x95  Esc: back",
};

constexpr PerLanguage<TOptionTexts> kTexts(kGerman, kEnglish);

} // namespace

const TOptionTexts& OptionTexts(TLanguage language) {
    return kTexts[language];
}
