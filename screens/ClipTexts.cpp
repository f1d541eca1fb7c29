#include "screens/ClipTexts.h"

namespace {

constexpr TClipTexts kGerman = {
    .Offer = "C: Clip speichern",
    .Making = "Clip: %d\xA0%%", // a no-break space before the sign, as German writes it
    .Saved = "Clip gespeichert:",
    .Failed = "Clip nicht gespeichert",
};

constexpr TClipTexts kEnglish = {
    .Offer = "C: Save clip",
    .Making = "Clip: %d%%",
    .Saved = "Clip saved:",
    .Failed = "Clip not saved",
};

} // namespace

const TClipTexts& ClipTexts(TLanguage language) {
    return language == TLanguage::English ? kEnglish : kGerman;
}
