// Full-screen pictures with their own palettes, shown by a fade from black.
#include "assets/Bitmap.h"
#include "screens/PictureScreen.h"
#include "screens/palette.h"
#include "shell/MainUnit.h"

#include <array>
#include <vector>

namespace {

// Picture index -> display index: a picture drawn "through the canvas" shows the nearest
// colours of the palette in force. Where that palette already holds the picture's colour at
// the same index (the picture's own palette is in force) the index carries over unchanged,
// even when the palette has the same colour twice.
std::array<uint8_t, 256> ColourMap(const TPalette& picture, const TGKScreen& screen) {
    std::array<uint8_t, 256> map{};
    const TPalette& shown = screen.HardwarePalette();
    for (int i = 0; i < 256; ++i) {
        const TPaletteEntry& c = picture[i];
        const bool same = shown[i].peRed == c.peRed && shown[i].peGreen == c.peGreen &&
                          shown[i].peBlue == c.peBlue;
        map[i] = same ? static_cast<uint8_t>(i) : screen.MatchColor(c.peRed, c.peGreen, c.peBlue);
    }
    return map;
}

} // namespace

void TAAForm::LoadPicture(const std::string& Name, bool Paint, TPalette& Palette) {
    TBitmap bitmap;
    bitmap.LoadFromResourceName(Name);
    TPalette pictureColours;
    GetBitmapPalette(bitmap, pictureColours);
    CopyPalette(pictureColours, Palette);
    if (!Paint) return;

    const std::array<uint8_t, 256> map = ColourMap(pictureColours, GKScreen);
    std::vector<uint8_t> pixels(bitmap.Pixels().size());
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = map[bitmap.Pixels()[i]];
    GKScreen.BackSurface().WritePixels(0, 0, pixels.data(), bitmap.Width(), bitmap.Height(),
                                       bitmap.Width());
}

void ShowPictureScreen(TAAForm& form, const std::string& name,
                       const std::function<void()>& drawOver) {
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
    screen.FadeIn(kFadeSteps);
}

void TAAForm::ShowPicture(const std::string& Name) {
    ShowPictureScreen(*this, Name, {});
}
