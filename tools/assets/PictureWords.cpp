// The words of the pictures, in UTF-8. A translation keeps each text about as long as the
// German one: the picture tests check that every text stays inside its frame.
#include "assets/PictureWords.h"

#include <array>
#include <utility>

namespace {

// The order of the .controls rows matters: the instruction page draws them by position and puts
// the scroll row in after index 2. Reloading therefore has to stay third, or the scroll row lands
// after another action.
constexpr PictureWords kGerman = {
    .tagline = "Die Jagd in der Tiefsee",
    .pressSpace = "Leertaste drücken",

    .howToPlay = "SO WIRD GESPIELT",
    .mouse = "Maus",
    .keyboard = "Tastatur",
    .controller = "Controller",
    .controls = {{"Zielen:", "Maus bewegen", "Pfeiltasten", "linker Stick"},
                 {"Schießen:", "linke Taste", "Strg, Enter", "A, RT"},
                 {"Nachladen:", "rechte Taste", "R", "X, LT"},
                 {"Pause:", "P", "P", "Start"},
                 {"Runde beenden:", "F12", "F12", ""},
                 {"Aufgeben:", "Esc", "Esc", "Back"}},
    .scroll = {"Bildlauf:", "das Fadenkreuz an den Bildrand führen"},
    .time = {"Zeit:", "90 Sekunden pro Runde"},
    .points = "PUNKTE",
    .pointsHint = "Je kleiner der Zandrel, desto mehr Punkte. Das U-Boot kostet Punkte!",
    .spaceKey = "LEERTASTE, A",
    .start = "Name eingeben",
    .escapeKey = "ESC, B",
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

// Keeps the German table's row order, because the layout picks the rows by index and does not know
// which language it draws.
constexpr PictureWords kEnglish = {
    .tagline = "The hunt in the deep sea",
    .pressSpace = "Press Space",

    .howToPlay = "HOW TO PLAY",
    .mouse = "Mouse",
    .keyboard = "Keyboard",
    .controller = "Controller",
    .controls = {{"Aim:", "move the mouse", "arrow keys", "left stick"},
                 {"Shoot:", "left button", "Ctrl, Enter", "A, RT"},
                 {"Reload:", "right button", "R", "X, LT"},
                 {"Pause:", "P", "P", "Start"},
                 {"End round:", "F12", "F12", ""},
                 {"Give up:", "Esc", "Esc", "Back"}},
    .scroll = {"Scroll:", "move the crosshair to the screen's edge"},
    .time = {"Time:", "90 seconds per round"},
    .points = "POINTS",
    .pointsHint = "The smaller the zandrel, the more points. The submarine costs points!",
    .spaceKey = "SPACE, A",
    .start = "enter your name",
    .escapeKey = "ESC, B",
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

// The picture list below holds references into this table, so it needs static storage; a local
// table would leave them dangling.
constexpr PerLanguage<PictureWords> kWords(kGerman, kEnglish);

// Each language's picture suffix beside its words.
template <size_t... Index>
constexpr std::array<PictureLanguage, kLanguageCount> Languages(std::index_sequence<Index...>) {
    // PictureLanguage has a reference member, so an entry can be neither default-constructed nor
    // reassigned, and the array has to be filled in one initializer. The pack expands to one entry
    // per index: 0 and 1 give the entries for kAllLanguages[0] and kAllLanguages[1]. Suffix and
    // words are looked up with the same language, so they cannot get out of step.
    return {PictureLanguage{kLanguageFacts[kAllLanguages[Index]].pictureSuffix,
                            kWords[kAllLanguages[Index]]}...};
}

// Built at compile time, in the order of kAllLanguages.
constexpr std::array<PictureLanguage, kLanguageCount> kLanguages =
    Languages(std::make_index_sequence<kLanguageCount>());

} // namespace

// The span refers to a constant array with static storage, so callers may keep it, and the
// references in its entries, for the whole run.
std::span<const PictureLanguage> PictureLanguages() {
    return kLanguages;
}
