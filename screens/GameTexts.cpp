#include "screens/GameTexts.h"

namespace {

// In the glyph font, which draws capitals, digits and a little punctuation (GlyphTable.h).
constexpr TGameTexts kGerman = {"Score:", "Zeit:", "PAUSE", "", "Leer", "L\xF6schen", "Ende"};
constexpr TGameTexts kEnglish = {"Score:", "Time:", "PAUSE", ".en", "Space", "Delete", "End"};

} // namespace

const TGameTexts& GameTexts(TLanguage language) {
    switch (language) {
    case TLanguage::German: return kGerman;
    case TLanguage::English: return kEnglish;
    }
    return kEnglish;
}
