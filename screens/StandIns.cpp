// Stand-ins for the screens until the picture screens, text and title sequence land: the
// title sequence goes straight into play.
#include "shell/MainUnit.h"

void TAAForm::LoadPicture(const std::string&, bool, TPalette&) {}
void TAAForm::ShowPicture(const std::string&) {}
void TAAForm::DrawGlyphText(int32_t, int32_t, const std::string&, bool) {}
void TAAForm::DrawOutlinedText(int32_t, int32_t, const std::string&, uint32_t) {}
void TAAForm::TitleSequence() {
    GKScreen.CurrentPalette = FGamePalette;
    FPhase = phPlaying;
}
void TAAForm::EnterName() {}
