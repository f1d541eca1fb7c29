/*
 * Shows frames by swapping two pages and handing the front one to the backend with a palette.
 * Flips, palette changes and fade steps all pass through PresentFront, where a pending quit
 * request becomes an exception that unwinds the caller. Fades read their target colours from
 * CurrentPalette and write the scaled ones to FHardwarePalette, which colour matching also reads.
 */
#include "engine/GKScreen.h"

#include "engine/ColourMatch.h"
#include "engine/Exception.h"

using engine::kScreenHeight;
using engine::kScreenWidth;

TGKScreen::TGKScreen(engine::Backend& backend)
    : FBackend(backend), FBack(std::make_unique<TGKSurface>(kScreenWidth, kScreenHeight)),
      FFront(std::make_unique<TGKSurface>(kScreenWidth, kScreenHeight)),
      FKept(std::make_unique<TGKSurface>(kScreenWidth, kScreenHeight)) {}

TGKScreen::~TGKScreen() = default;

void TGKScreen::Initialize() {
    if (FInitialized) return;
    // Set before the work, so a handler below can already call Idle and a nested Initialize
    // returns at once.
    FInitialized = true;
    // The background is prepared before the library palette is in force; the game's
    // initialisation handler prepares it once more afterwards.
    if (Background) Background->Prepare();
    SetImageLibrary(ImageLibrary, true);
    if (OnInitialize) OnInitialize();
    if (OnStartAudio) OnStartAudio();
}

void TGKScreen::Idle() {
    if (!FInitialized) return;
    if (Background) Background->DrawAll();
    if (OnFlip) OnFlip();
    Flip();
}

// After the swap the back buffer holds the page shown before, so a caller that redraws only part
// of it builds on older pixels.
void TGKScreen::Flip() {
    std::swap(FBack, FFront);
    PresentFront(FHardwarePalette);
}

void TGKScreen::FlipThrough(const TPalette& colours) {
    std::swap(FBack, FFront);
    PresentFront(colours);
}

void TGKScreen::PresentFront(const TPalette& colours) {
    FBackend.present(FFront->Pixels(), FFront->Pitch(), colours);
    if (FBackend.quitRequested()) throw EQuitRequested();
}

void TGKScreen::WriteHardwarePalette(const TPalette& entries) {
    FHardwarePalette = entries;
    FHasPalette = true;
    // Presents the same front page again, without a swap, so unfinished drawing on the back buffer
    // stays hidden.
    PresentFront(FHardwarePalette);
}

void TGKScreen::SetPalette(const TPalette& entries) {
    CurrentPalette = entries;
    WriteHardwarePalette(entries);
}

void TGKScreen::FadeIn(int Steps, const std::function<void()>& AfterStep) {
    if (!FHasPalette) throw EGKScreen("No palette set");
    TPalette levels{};
    for (int k = 0; k <= Steps; ++k) {
        for (int i = 0; i < 256; ++i) {
            // With Steps = 4 a red of 200 goes 0, 50, 100, 150, 200, so the last step lands
            // exactly on CurrentPalette.
            levels[i].peRed = FadeLevel(CurrentPalette[i].peRed, k, Steps);
            levels[i].peGreen = FadeLevel(CurrentPalette[i].peGreen, k, Steps);
            levels[i].peBlue = FadeLevel(CurrentPalette[i].peBlue, k, Steps);
        }
        WriteHardwarePalette(levels);
        if (AfterStep) AfterStep();
    }
}

void TGKScreen::FadeOut(int Steps) {
    if (!FHasPalette) throw EGKScreen("No palette set");
    // Starts from the hardware entries so their flags stay; the colours come from
    // CurrentPalette, which keeps the colours faded from.
    TPalette levels = FHardwarePalette;
    // Ends at n = 0 with black, which FHardwarePalette then keeps, so MatchColor has only black
    // entries to compare with until the next palette.
    for (int n = Steps; n >= 0; --n) {
        for (int i = 0; i < 256; ++i) {
            levels[i].peRed = FadeLevel(CurrentPalette[i].peRed, n, Steps);
            levels[i].peGreen = FadeLevel(CurrentPalette[i].peGreen, n, Steps);
            levels[i].peBlue = FadeLevel(CurrentPalette[i].peBlue, n, Steps);
        }
        WriteHardwarePalette(levels);
    }
}

void TGKScreen::SetImageLibrary(GKImageSource* library, bool setPalette) {
    // References handed out by ImageSurface end here. A null or empty library leaves no surfaces
    // and does not touch the palette.
    FImageSurfaces.clear();
    if (!library || library->Count() == 0) return;
    if (setPalette) {
        TPalette entries = library->LibraryPalette();
        for (auto& entry : entries) entry.peFlags = 0;
        SetPalette(entries);
    }
    FImageSurfaces.reserve(library->Count());
    for (int i = 0; i < library->Count(); ++i) {
        const int width = library->ImageWidth(i);
        const int height = library->ImageHeight(i);
        auto surface = std::make_unique<TGKSurface>(width, height);
        // Source rows are padded to whole 32-bit words: width 5 gives (40 + 31) / 32 = 2 words, 8
        // bytes.
        const int rowBytes = ((width * 8 + 31) / 32) * 4;
        surface->WritePixels(0, 0, library->ImageBits(i), width, height, rowBytes);
        surface->SetColorKey(0);
        FImageSurfaces.push_back(std::move(surface));
    }
}

TGKSurface& TGKScreen::ImageSurface(int index) {
    if (FImageSurfaces.empty()) throw EGKScreen("A library must be set with SetImageLibrary");
    // A negative index turns into a huge size_t, so at() raises std::out_of_range for it as for
    // one past the end.
    return *FImageSurfaces.at(static_cast<size_t>(index));
}

void TGKScreen::RestoreSurfaces() {
    if (!ImageLibrary) return;
    if (!ImageLibrary->SourceFileName().empty()) ImageLibrary->Reload();
    SetImageLibrary(ImageLibrary, true);
}

uint8_t TGKScreen::MatchColor(uint8_t red, uint8_t green, uint8_t blue) const {
    return NearestEntry(FHardwarePalette, red, green, blue);
}

TColourMap TGKScreen::MatchPalette(const TPalette& colours) const {
    return MatchColours(colours, FHardwarePalette);
}
