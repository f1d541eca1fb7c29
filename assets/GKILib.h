#pragma once
// The image library: 8-bit palette images sharing one 256-colour palette, kept in the
// "IL10" format. Palette index 0 is the transparent colour of every image.
#include "engine/GKSurface.h"
#include "engine/PaletteTypes.h"
#include "engine/ScreenSources.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

// Bytes of one pixel row: the width rounded up to a multiple of 4.
constexpr int32_t RowBytes(int32_t width) {
    return static_cast<int32_t>(((int64_t{width} * 8 + 31) / 32) * 4);
}

// One image: its size, name (at most 11 characters) and pixel rows, top row first, each
// RowBytes(Width) long.
struct TImgHdr {
    int32_t Width = 0;
    int32_t Height = 0;
    std::string Name;
    std::vector<uint8_t> Bits;
};

class TGKImages {
  public:
    static constexpr size_t kHeaderBytes = 1036;
    static constexpr size_t kRecordBytes = 20;
    static constexpr size_t kNameCapacity = 11;

    // Replaces the contents with one "IL10" stream read from the current position. After a
    // failure the object holds no images.
    void LoadFromStream(std::istream& stream);
    void SaveToStream(std::ostream& stream) const;
    void LoadFromFile(const std::string& fileName);

    // Frees every image; magic, reserved word and palette stay.
    void Clear();
    int Count() const { return static_cast<int>(FImages.size()); }
    // The header of image Index (0 ... Count - 1).
    const TImgHdr& GetImageHeader(int index) const {
        return FImages.at(static_cast<size_t>(index));
    }
    // Copies another library's header, image headers and pixels.
    void Assign(const TGKImages& source);

    // Appends an image; its Bits are cut or padded with zeros to RowBytes(Width) x Height.
    void Add(TImgHdr image);

    char Magic[4] = {'I', 'L', '1', '0'};
    int32_t Reserved = 0;
    TPalette Palette{};

  private:
    std::vector<TImgHdr> FImages;
};

class TGKImageLib : public GKImageSource {
  public:
    TGKImages& Images() { return FImages; }
    const TGKImages& Images() const { return FImages; }

    // Draws image Index with its top-left corner at (X, Y) on an 8-bit canvas whose colours are
    // CanvasPalette: every pixel is painted (index 0 as black), each colour matched to the
    // nearest canvas entry. An index outside the library draws nothing.
    void Draw(TGKSurface& canvas, const TPalette& canvasPalette, int X, int Y, int index) const;

    void LoadFromFile(const std::string& fileName);
    // Loads FileName again; "LoadFromFile must be called first" without one.
    void Reload() override;
    const std::string& FileName() const { return FFileName; }

    // GKImageSource
    int Count() const override { return FImages.Count(); }
    const TPalette& LibraryPalette() const override { return FImages.Palette; }
    int ImageWidth(int index) const override { return FImages.GetImageHeader(index).Width; }
    int ImageHeight(int index) const override { return FImages.GetImageHeader(index).Height; }
    const uint8_t* ImageBits(int index) const override {
        return FImages.GetImageHeader(index).Bits.data();
    }
    const std::string& SourceFileName() const override { return FFileName; }

  private:
    TGKImages FImages;
    std::string FFileName;
};
