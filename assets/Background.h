#pragma once
// The layered background: picture layers of different widths, each drawn at its own screen
// height and scrolled at its own rate, which gives the scene its parallax.
#include "assets/Bitmap.h"
#include "engine/GKScreen.h"
#include "engine/GKSurface.h"
#include "engine/ScreenSources.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum TScrolldirection : uint8_t { Scrollleft = 0, Scrollright = 1 };

// The part of a layer's picture that scrolls, and where it is shown on screen.
class TScrollregion {
  public:
    uint16_t Left() const { return FLeft; }
    uint16_t Top() const { return FTop; }
    uint16_t Width() const { return FWidth; }
    uint16_t Height() const { return FHeight; }
    void SetLeft(uint16_t v) {
        if (v != FLeft) FLeft = v;
    }
    void SetWidth(uint16_t v) {
        if (v != FWidth) FWidth = v;
    }
    void SetHeight(uint16_t v) {
        if (v != FHeight) FHeight = v;
    }

    uint16_t X = 0; // screen column where the region's strip begins
    uint16_t Y = 0; // screen row where the region's strip is drawn

  private:
    uint16_t FLeft = 0;
    uint16_t FTop = 0;
    uint16_t FWidth = 100;
    uint16_t FHeight = 100;
};

class TGKBackgroundImageItem {
  public:
    bool Autoscroll = true;
    std::optional<TBitmap> Image; // the layer's picture
    std::string Name;
    uint16_t Step = 1;
    TScrolldirection Direction = Scrollleft;
    TScrollregion Scrollregion;
    bool Stretch = true;
    bool Transparent = false;
    TGKScreen* Screen = nullptr;
    std::unique_ptr<TGKSurface> Surface;
    int32_t Position = 0;

    // Makes Surface from Image, each colour matched to the display palette in force, and
    // resets Position to 0.
    void CreateSurface();
    // Advances Position by one step and draws the region on the back buffer, with the
    // wrap-around copy to its right.
    void DrawLayer();
};

class TGKBackgroundCollection {
  public:
    TGKBackgroundImageItem& Add();
    TGKBackgroundImageItem& Items(int Index) { return *FItems.at(static_cast<size_t>(Index)); }
    int Count() const { return static_cast<int>(FItems.size()); }

  private:
    std::vector<std::unique_ptr<TGKBackgroundImageItem>> FItems;
};

class TGKBackground : public GKBackgroundLayers {
  public:
    TGKScreen* GKScreen = nullptr;
    TGKBackgroundCollection Images;
    std::string Version = "1.0";

    // New surfaces for every layer, in index order.
    void Prepare() override;
    // Draws the layers whose Autoscroll is set.
    void DrawAll() override;
};
