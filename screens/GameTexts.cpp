#include "screens/GameTexts.h"

namespace {

// In the glyph font, which draws capitals, digits and a little punctuation (GlyphTable.h).
constexpr TGameTexts kGerman = {"Score:", "Zeit:", "PAUSE", ""};
constexpr TGameTexts kEnglish = {"Score:", "Time:", "PAUSE", ".en"};

} // namespace

const TGameTexts& GameTexts(TLanguage language) {
    switch (language) {
    case TLanguage::German: return kGerman;
    case TLanguage::English: return kEnglish;
    }
    return kEnglish;
}
