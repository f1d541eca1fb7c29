#pragma once
// The display: a 640x480 8-bit back buffer and front page, the display palette with its
// fades, the image library's surfaces, and the per-frame Idle step with its OnFlip event.
#include "engine/Backend.h"
#include "engine/ColourMatch.h"
#include "engine/GKSurface.h"
#include "engine/PaletteTypes.h"
#include "engine/ScreenSources.h"

#include <functional>
#include <memory>
#include <vector>

class TGKScreen {
  public:
    explicit TGKScreen(engine::Backend& backend);
    ~TGKScreen();

    // Stored settings of the main window's display.
    GKImageSource* ImageLibrary = nullptr;
    GKBackgroundLayers* Background = nullptr;
    bool ShowMouse = false;
    int MouseImage = 0;

    // The last mouse button pressed on the main window: 1 left, 2 right, 0 another button.
    // Written by the mouse-down hook; read and cleared by the game.
    int32_t MouseButton = 0;
    // The mouse wheel's notches since the game last cleared them, up positive.
    int32_t WheelSteps = 0;

    // Events: OnFlip runs inside Idle before the flip; OnInitialize once, on first activation.
    std::function<void()> OnFlip;
    std::function<void()> OnInitialize;
    // Runs right after OnInitialize: the audio components start here.
    std::function<void()> OnStartAudio;

    // The window's first activation: background prepared, image library set with its
    // palette, OnInitialize raised, audio started. Later calls do nothing.
    void Initialize();
    bool Initialized() const { return FInitialized; }

    // One display frame: background auto-scroll layers, OnFlip, Flip.
    void Idle();

    // Shows the back buffer (the pages swap) and returns at the next 60 Hz slot.
    void Flip();
    // The same, showing it this once through other colours: the display palette stays as it
    // is, and the next Flip shows through it again (a dimmed picture over a paused round).
    void FlipThrough(const TPalette& colours);

    TGKSurface& BackSurface() { return *FBack; }
    TGKSurface& FrontSurface() { return *FFront; }
    // A copy of the back buffer as it is at the call, kept until the next: what a picture drawn
    // later needs of a frame from before the last things went onto it.
    void KeepBack() { FKept->Draw(0, 0, *FBack, false); }
    const TGKSurface& KeptSurface() const { return *FKept; }
    TRect ClipRect() const { return {0, 0, engine::kScreenWidth, engine::kScreenHeight}; }

    // The 256 entries most recently given to SetPalette; the target of FadeIn and the
    // source of FadeOut. Callers may overwrite it to choose the next fade's colours.
    TPalette CurrentPalette{};
    // What the viewer sees: the palette the front page is presented through.
    const TPalette& HardwarePalette() const { return FHardwarePalette; }
    bool HasPalette() const { return FHasPalette; }

    // Copies the entries into CurrentPalette and shows them at once.
    void SetPalette(const TPalette& entries);
    // Blocking fades of Steps + 1 palette updates, one per 60 Hz slot. Steps must be > 0.
    // AfterStep, where given, runs after each update of the fade-in: a screen looks at the keys
    // while its picture comes up.
    void FadeIn(int Steps, const std::function<void()>& AfterStep = {});
    void FadeOut(int Steps);

    // The image library's surfaces (colour key 0), one per image.
    void SetImageLibrary(GKImageSource* library, bool setPalette);
    TGKSurface& ImageSurface(int index);
    int ImageSurfaceCount() const { return static_cast<int>(FImageSurfaces.size()); }
    // Our surfaces are never lost; this rebuilds the library's surfaces as a restore would.
    void RestoreSurfaces();

    // The display palette entry nearest to a colour (exact colours keep their first entry);
    // used wherever a picture or text is drawn "through the canvas".
    uint8_t MatchColor(uint8_t red, uint8_t green, uint8_t blue) const;
    // Every colour of a picture's palette matched to the display palette in force.
    TColourMap MatchPalette(const TPalette& colours) const;

    // The mouse-down hook the display installs on the main window.
    void MouseDown(engine::MouseButtonCode button) { MouseButton = static_cast<int32_t>(button); }
    void MouseWheel(int32_t steps) { WheelSteps += steps; }

    // On the whole screen or in a window, and the window's size. The player switches with
    // Alt+Enter at any time; the backend does that by itself.
    engine::DisplayMode DisplayMode() { return FBackend.displayMode(); }
    void SetDisplayMode(const engine::DisplayMode& mode) { FBackend.setDisplayMode(mode); }
    // How the picture fills a larger screen or window.
    void SetScaling(engine::Scaling scaling) { FBackend.setScaling(scaling); }

    engine::Backend& Backend() { return FBackend; }
    // Whether anything is drawn onto the pages at all: a replay that only checks a round leaves
    // the drawing out, since nothing of a round's outcome reads what was drawn.
    void SetDrawing(bool draws) {
        FBack->SetDrawing(draws);
        FFront->SetDrawing(draws);
        FKept->SetDrawing(draws);
    }
    uint32_t GetTickCount() { return FBackend.tickMs(); }

  private:
    void PresentFront(const TPalette& colours);
    void WriteHardwarePalette(const TPalette& entries);

    engine::Backend& FBackend;
    std::unique_ptr<TGKSurface> FBack;
    std::unique_ptr<TGKSurface> FFront;
    std::unique_ptr<TGKSurface> FKept;
    std::vector<std::unique_ptr<TGKSurface>> FImageSurfaces;
    TPalette FHardwarePalette{};
    bool FHasPalette = false;
    bool FInitialized = false;
};

// The fade arithmetic: colour c at step k of Steps is c * k div Steps.
constexpr uint8_t FadeLevel(uint8_t colour, int k, int steps) {
    return static_cast<uint8_t>(colour * k / steps);
}
