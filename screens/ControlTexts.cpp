/*
 * Turns a language, an action or an input code into the words the controls page shows. The words
 * lie in two constant tables, one for each language. ControlTexts picks the table; ActionName
 * reads from one its caller has picked, while InputLabel picks its own from the language and falls
 * back on engine::InputName for inputs the table does not name.
 */
#include "screens/ControlTexts.h"

#include "engine/KeyNames.h"
#include "engine/VirtualKeys.h"

namespace {

// The first matching row wins, and an input without one, such as vk::Alt, gets its name from
// engine::InputName. The text for vk::Back is split because a hex escape swallows the hex digits
// after it: unsplit, the c of "cktaste" would join \xFC.
constexpr TInputLabel kGermanLabels[] = {
    {vk::LeftButton, "linke Maustaste"},
    {vk::RightButton, "rechte Maustaste"},
    {vk::MiddleButton, "mittlere Maustaste"},
    {vk::Back, "R\xFC"
               "cktaste"},
    {vk::Return, "Enter"},
    {vk::Shift, "Umschalt"},
    {vk::Control, "Strg"},
    {0x14, "Feststell"},
    {vk::Escape, "Esc"},
    {vk::Space, "Leertaste"},
    {0x21, "Bild auf"},
    {0x22, "Bild ab"},
    {0x23, "Ende"},
    {0x24, "Pos1"},
    {vk::Left, "Pfeil links"},
    {vk::Up, "Pfeil hoch"},
    {vk::Right, "Pfeil rechts"},
    {vk::Down, "Pfeil runter"},
    {0x2D, "Einfg"},
    {0x2E, "Entf"},
    {vk::PadA, "A"},
    {vk::PadB, "B"},
    {vk::PadX, "X"},
    {vk::PadY, "Y"},
    {vk::PadBack, "Back"},
    {vk::PadStart, "Start"},
    {vk::PadLeftStickButton, "linker Stick"},
    {vk::PadRightStickButton, "rechter Stick"},
    {vk::PadLeftShoulder, "LB"},
    {vk::PadRightShoulder, "RB"},
    {vk::PadUp, "Kreuz hoch"},
    {vk::PadDown, "Kreuz runter"},
    {vk::PadLeft, "Kreuz links"},
    {vk::PadRight, "Kreuz rechts"},
};

// vk::Space and vk::Back have no row here, unlike in the German list, so their English names come
// from engine::InputName.
constexpr TInputLabel kEnglishLabels[] = {
    {vk::LeftButton, "left button"},
    {vk::RightButton, "right button"},
    {vk::MiddleButton, "middle button"},
    {vk::Return, "Enter"},
    {vk::Shift, "Shift"},
    {vk::Control, "Ctrl"},
    {vk::Alt, "Alt"},
    {vk::Escape, "Esc"},
    {vk::Left, "Left arrow"},
    {vk::Up, "Up arrow"},
    {vk::Right, "Right arrow"},
    {vk::Down, "Down arrow"},
    {vk::PadA, "A"},
    {vk::PadB, "B"},
    {vk::PadX, "X"},
    {vk::PadY, "Y"},
    {vk::PadBack, "Back"},
    {vk::PadStart, "Start"},
    {vk::PadLeftStickButton, "left stick"},
    {vk::PadRightStickButton, "right stick"},
    {vk::PadLeftShoulder, "LB"},
    {vk::PadRightShoulder, "RB"},
    {vk::PadUp, "D-pad up"},
    {vk::PadDown, "D-pad down"},
    {vk::PadLeft, "D-pad left"},
    {vk::PadRight, "D-pad right"},
};

// Fields must stand in the order TControlTexts declares them, as designated initializers require.
// In Windows-1252 \x84 and \x93 are the German quotation marks, \x95 a bullet and \x96 a dash.
constexpr TControlTexts kGerman = {
    .Heading = "Steuerung",
    .DeadZone = "Totzone des Sticks",
    .HoldToFire = "Dauerfeuer (halten)",
    .AutoReload = "Automatisch nachladen",
    .SwapFaceButtons = "A/B und X/Y tauschen (Nintendo)",
    .Defaults = "Standard",
    .AimLeft = "Zielen links",
    .AimRight = "Zielen rechts",
    .AimUp = "Zielen hoch",
    .AimDown = "Zielen runter",
    .Fire = "Schie\xDF"
            "en",
    .Reload = "Nachladen",
    .Pause = "Pause",
    .EndRound = "Runde beenden",
    .Abandon = "Aufgeben",
    .Options = "Optionen",
    .GoOn = "Weiter (Titelbilder)",
    .Skip = "Bild \xFC"
            "berspringen",
    .Quit = "Spiel beenden",
    .Daily = "Runde des Tages",
    .Empty = "\x96",
    .Hint = "Pfeile: w\xE4hlen  \x95  Enter: \xE4ndern  \x95  Esc: zur\xFC"
            "ck",
    .WaitingForKey = "Taste oder Maustaste f\xFCr \x84%s\x93 dr\xFC"
                     "cken  \x95  Esc: abbrechen",
    .WaitingForPad = "Gamepad-Taste f\xFCr \x84%s\x93 dr\xFC"
                     "cken  \x95  Esc: abbrechen",
    .Bound = "\x84%s\x93: %s",
    .Swapped = "%s war bei \x84%s\x93: dort jetzt %s",
    .Refused = "\x84%s\x93 braucht eine Taste: erst dort eine andere w\xE4hlen",
    .Cleared = "\x84%s\x93: Platz geleert",
    .DefaultsBack = "Alle Tasten wie zu Beginn",
    .FaceButtonsSwapped = "A/B und X/Y getauscht",
    .PressKey = "%s dr\xFC"
                "cken",
    .TitleStart = "Name eingeben",
    .TitleQuit = "Beenden",
    .TitleDaily = "Runde des Tages",
    .InputLabels = kGermanLabels,
};

// Each %s is filled by position, so a translation cannot reorder them: Swapped given Enter, Reload
// and Shift says that Enter was Reload's and that Reload has Shift now.
constexpr TControlTexts kEnglish = {
    .Heading = "Controls",
    .DeadZone = "Stick dead zone",
    .HoldToFire = "Hold to fire",
    .AutoReload = "Auto-reload",
    .SwapFaceButtons = "Swap A/B and X/Y (Nintendo)",
    .Defaults = "Defaults",
    .AimLeft = "Aim left",
    .AimRight = "Aim right",
    .AimUp = "Aim up",
    .AimDown = "Aim down",
    .Fire = "Fire",
    .Reload = "Reload",
    .Pause = "Pause",
    .EndRound = "End round",
    .Abandon = "Give up",
    .Options = "Options",
    .GoOn = "Go on (title pictures)",
    .Skip = "Skip picture",
    .Quit = "Quit game",
    .Daily = "Today's round",
    .Empty = "\x96",
    .Hint = "Arrows: choose  \x95  Enter: change  \x95  Esc: back",
    .WaitingForKey = "Press a key or mouse button for \x93%s\x94  \x95  Esc: cancel",
    .WaitingForPad = "Press a controller button for \x93%s\x94  \x95  Esc: cancel",
    .Bound = "\x93%s\x94: %s",
    .Swapped = "%s was \x93%s\x94's: it has %s now",
    .Refused = "\x93%s\x94 needs a key: give it another first",
    .Cleared = "\x93%s\x94: slot cleared",
    .DefaultsBack = "Every key as at first",
    .FaceButtonsSwapped = "A/B and X/Y swapped",
    .PressKey = "Press %s",
    .TitleStart = "enter your name",
    .TitleQuit = "Quit",
    .TitleDaily = "Today's round",
    .InputLabels = kEnglishLabels,
};

// Both arguments have the same type, so their order alone ties a table to its language; exchanged,
// they would still compile.
constexpr PerLanguage<TControlTexts> kTexts(kGerman, kEnglish);

} // namespace

const TControlTexts& ControlTexts(TLanguage language) {
    return kTexts[language];
}

// The list is indexed by the action's number, so it must follow the order of engine::Action, and a
// new action needs its name at the same place. Too many names do not compile, but too few leave
// null pointers at the end.
const char* ActionName(const TControlTexts& texts, engine::Action action) {
    const char* const names[engine::kActionCount] = {
        texts.AimLeft, texts.AimRight, texts.AimUp,    texts.AimDown, texts.Fire,
        texts.Reload,  texts.Pause,    texts.EndRound, texts.Abandon, texts.Options,
        texts.GoOn,    texts.Skip,     texts.Quit,     texts.Daily,
    };
    // The array ends with the call, but the pointer returned leads to the table's own text, which
    // stays.
    return names[static_cast<size_t>(action)];
}

std::string InputLabel(int input, TLanguage language) {
    const TControlTexts& texts = ControlTexts(language);
    if (input == 0) return texts.Empty;
    // vk::Space finds its row in German and gives "Leertaste"; in English no row matches and the
    // loop runs out.
    for (const TInputLabel& label : texts.InputLabels)
        if (label.input == input) return label.label;
    return std::string(engine::InputName(input));
}
