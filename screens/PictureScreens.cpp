// Full-screen pictures with their own palettes, shown by a fade from black.
#include "assets/Bitmap.h"
#include "engine/LanguageList.h"
#include "screens/PictureScreen.h"
#include "screens/palette.h"
#include "shell/MainUnit.h"

#include <vector>

// The one place where the language chooses its pictures: "Title1" is German, "Title1.en"
// English. Only the picture shown is decoded.
void TAAForm::LoadPicture(const std::string& Name, bool Paint, TPalette& Palette) {
    TBitmap bitmap;
    bitmap.LoadFromResourceName(Name + kLanguageFacts[FLanguage].pictureSuffix);
    TPalette pictureColours;
    GetBitmapPalette(bitmap, pictureColours);
    CopyPalette(pictureColours, Palette);
    if (!Paint) return;

    // With the picture's own palette in force its pixels carry over unchanged.
    const TColourMap map = GKScreen.MatchPalette(pictureColours);
    std::vector<uint8_t> pixels(bitmap.Pixels().size());
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = map[bitmap.Pixels()[i]];
    GKScreen.BackSurface().WritePixels(0, 0, pixels.data(), bitmap.Width(), bitmap.Height(),
                                       bitmap.Width());
}

void TAAForm::ConsumePresses() {
    Application.DropPresses();
    FTypedKeys.clear();
    FInputPresses.clear();
    GKScreen.MouseButton = 0;
}

bool TAAForm::TakeLeftClick() {
    const bool clicked =
        GKScreen.MouseButton == static_cast<int32_t>(engine::MouseButtonCode::Left);
    GKScreen.MouseButton = 0;
    return clicked;
}

void ShowPictureScreen(TAAForm& form, const std::string& name,
                       const std::function<void()>& drawOver,
                       const std::function<void()>& whileFadingIn) {
    // What was pressed on the screen before stays there.
    form.ConsumePresses();
    TGKScreen& screen = form.GKScreen;
    screen.BackSurface().Erase(0);
    screen.Flip();
    TPalette picture;
    form.LoadPicture(name, false, picture);
    // Until the black-out below, the erased screen shows the picture's colour of index 0.
    screen.SetPalette(picture);
    form.LoadPicture(name, true, picture);
    if (drawOver) drawOver();
    screen.SetPalette(BlackPalette);
    screen.Flip();
    CopyPalette(picture, screen.CurrentPalette);
    screen.FadeIn(kFadeSteps, whileFadingIn);
}

void TAAForm::ShowPicture(const std::string& Name) {
    ShowPictureScreen(*this, Name, {});
}
