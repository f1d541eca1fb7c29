#include "screens/GameTexts.h"

namespace {

// The round's words are in the glyph font, which draws capitals, digits and a little
// punctuation (GlyphTable.h); the online answers and the picker's words are Windows-1252, as the
// outline font reads them.
constexpr TGameTexts kGerman = {"Score:",
                                "Zeit:",
                                "PAUSE",
                                "",
                                "Online: Platz ",
                                "Online: abgelehnt",
                                "Online: andere Version",
                                "Online: folgt sp\xE4ter",
                                "Online: Antwort unklar",
                                "Online: ohne Ticket",
                                "Leer",
                                "L\xF6schen",
                                "Ende"};
constexpr TGameTexts kEnglish = {"Score:",
                                 "Time:",
                                 "PAUSE",
                                 ".en",
                                 "Online: rank ",
                                 "Online: refused",
                                 "Online: other version",
                                 "Online: sent later",
                                 "Online: answer unclear",
                                 "Online: no ticket",
                                 "Space",
                                 "Delete",
                                 "End"};

} // namespace

const TGameTexts& GameTexts(TLanguage language) {
    switch (language) {
    case TLanguage::German: return kGerman;
    case TLanguage::English: return kEnglish;
    }
    return kEnglish;
}
