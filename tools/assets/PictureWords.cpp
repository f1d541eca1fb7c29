// The words of the pictures, in UTF-8. A translation keeps each text about as long as the
// German one: the picture tests check that every text stays inside its frame.
#include "assets/PictureWords.h"

namespace {

const PictureWords kGerman = {
    .tagline = "Die Jagd in der Tiefsee",
    .pressSpace = "Leertaste drücken",

    .howToPlay = "SO WIRD GESPIELT",
    .controls = {{"Zielen:", "Maus bewegen"},
                 {"Schießen:", "linke Maustaste"},
                 {"Nachladen:", "rechte Maustaste (bei leerem Magazin)"},
                 {"Bildlauf:", "Mauszeiger an den Bildrand führen"},
                 {"Zeit:", "90 Sekunden pro Runde"}},
    .points = "PUNKTE",
    .pointsHint = "Je kleiner der Zandrel, desto mehr Punkte. Das U-Boot kostet Punkte!",
    .spaceKey = "LEERTASTE",
    .start = "Spiel starten",
    .escapeKey = "ESC",
    .quit = "Beenden",
    .dailyKey = "D / GAMEPAD X",
    .dailyRound = "Runde des Tages",

    .whoHunts = "WER GEHT AUF DIE JAGD?",
    .enterYourName = "Gib deinen Namen ein:",
    .nameLabel = "Name:",
    .enterGoesOn = "Enter = weiter",
    .backspaceDeletes = "Rücktaste = löschen",

    .bestList = "BESTENLISTE",
    .bestHunters = "Die besten Zandrel-Jäger",
    .nameColumn = "Name",
    .pointsColumn = "Punkte",
    .spaceGoesOn = "Leertaste = weiter",
};

const PictureWords kEnglish = {
    .tagline = "The hunt in the deep sea",
    .pressSpace = "Press Space",

    .howToPlay = "HOW TO PLAY",
    .controls = {{"Aim:", "move the mouse"},
                 {"Shoot:", "left mouse button"},
                 {"Reload:", "right mouse button (empty magazine)"},
                 {"Scroll:", "move the pointer to the screen's edge"},
                 {"Time:", "90 seconds per round"}},
    .points = "POINTS",
    .pointsHint = "The smaller the zandrel, the more points. The submarine costs points!",
    .spaceKey = "SPACE",
    .start = "Start the game",
    .escapeKey = "ESC",
    .quit = "Quit",
    .dailyKey = "D / GAMEPAD X",
    .dailyRound = "Today's round",

    .whoHunts = "WHO GOES HUNTING?",
    .enterYourName = "Enter your name:",
    .nameLabel = "Name:",
    .enterGoesOn = "Enter = continue",
    .backspaceDeletes = "Backspace = delete",

    .bestList = "HIGH SCORES",
    .bestHunters = "The best zandrel hunters",
    .nameColumn = "Name",
    .pointsColumn = "Points",
    .spaceGoesOn = "Space = continue",
};

const PictureLanguage kLanguages[] = {
    {"", kGerman},
    {".en", kEnglish},
};

} // namespace

std::span<const PictureLanguage> PictureLanguages() {
    return kLanguages;
}
