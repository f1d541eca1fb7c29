#pragma once
// What the display needs from the components it is bound to, as small interfaces so that the
// platform layer does not depend on the asset classes that implement them.
#include "engine/PaletteTypes.h"

#include <cstdint>
#include <string>

// An image library the display turns into surfaces (TGKImageLib implements it).
class GKImageSource {
  public:
    virtual ~GKImageSource() = default;
    virtual int Count() const = 0;
    virtual const TPalette& LibraryPalette() const = 0;
    virtual int ImageWidth(int index) const = 0;
    virtual int ImageHeight(int index) const = 0;
    // Rows of palette indices, top row first, `RowBytes(width)` bytes apart.
    virtual const uint8_t* ImageBits(int index) const = 0;
    virtual const std::string& SourceFileName() const = 0;
    virtual void Reload() = 0;
};

// The layered background the display prepares and draws (TGKBackground implements it).
class GKBackgroundLayers {
  public:
    virtual ~GKBackgroundLayers() = default;
    virtual void Prepare() = 0;
    virtual void DrawAll() = 0;
};
