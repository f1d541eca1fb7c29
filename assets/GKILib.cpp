#include "assets/GKILib.h"

#include "assets/AssignCopy.h"
#include "assets/LibraryFile.h"
#include "assets/StreamIO.h"
#include "engine/ColourMatch.h"
#include "engine/Exception.h"

#include <algorithm>
#include <cctype>

using namespace stream_io;

namespace {

// The header table is laid out at 24 bytes per image.
constexpr int64_t kHeaderEntryBytes = 24;

constexpr const char* kHeadersFailed = "TGKImage: GemMem Failed for FImages";
constexpr const char* kBitsFailed = "TGKImage: GemMem Failed for ImgHdr.Bits";

int64_t PixelBytes(int32_t width, int32_t height) {
    return ((int64_t{width} * 8 + 31) / 32) * 4 * height;
}

} // namespace

void TGKImages::Clear() {
    FImages.clear();
}

void TGKImages::Add(TImgHdr image) {
    if (image.Width < 0 || image.Height < 0 ||
        PixelBytes(image.Width, image.Height) > kLargestLibrarySize)
        throw Exception(kBitsFailed);
    // Exactly one padded block per image, whatever the caller handed in.
    AllocateOrFail(kBitsFailed, [&] {
        image.Bits.resize(static_cast<size_t>(PixelBytes(image.Width, image.Height)));
    });
    AllocateOrFail(kHeadersFailed, [&] { FImages.push_back(std::move(image)); });
}

void TGKImages::LoadFromStream(std::istream& stream) {
    Clear();
    uint8_t header[kHeaderBytes];
    ReadExact(stream, header, sizeof header);
    if (!SameLettersIgnoringCase(reinterpret_cast<const char*>(header), "IL10", 4))
        throw Exception("Not a valid Image Library File");
    const auto count = static_cast<int32_t>(Le32(header + 4));
    if (count < 0 || count > kLargestLibrarySize / kHeaderEntryBytes)
        throw Exception(kHeadersFailed);

    RecordBlocks blocks(stream, count, kRecordBytes);
    std::vector<TImgHdr> images;
    for (int32_t i = 0; i < count; ++i) {
        TImgHdr image;
        image.Width = ReadInt32(stream);
        image.Height = ReadInt32(stream);
        image.Name = ReadShortString(stream, kNameCapacity);
        if (image.Width < 0 || image.Height < 0) throw Exception(kBitsFailed);
        const int64_t bytes = PixelBytes(image.Width, image.Height);
        if (bytes > kLargestLibrarySize) throw Exception(kBitsFailed);
        blocks.read(image.Bits, bytes, kBitsFailed);
        AllocateOrFail(kHeadersFailed, [&] { images.push_back(std::move(image)); });
    }
    std::copy(header, header + 4, Magic);
    Reserved = static_cast<int32_t>(Le32(header + 8));
    for (int i = 0; i < 256; ++i)
        Palette[i] = {header[12 + 4 * i], header[13 + 4 * i], header[14 + 4 * i],
                      header[15 + 4 * i]};
    FImages = std::move(images);
}

void TGKImages::SaveToStream(std::ostream& stream) const {
    WriteExact(stream, Magic, 4);
    WriteInt32(stream, Count());
    WriteInt32(stream, Reserved);
    for (const auto& e : Palette) {
        const uint8_t bytes[4] = {e.peRed, e.peGreen, e.peBlue, e.peFlags};
        WriteExact(stream, bytes, 4);
    }
    for (const TImgHdr& image : FImages) {
        WriteInt32(stream, image.Width);
        WriteInt32(stream, image.Height);
        WriteShortString(stream, image.Name, kNameCapacity);
        const size_t bytes = static_cast<size_t>(RowBytes(image.Width)) * image.Height;
        WriteExact(stream, image.Bits.data(), std::min(bytes, image.Bits.size()));
        if (image.Bits.size() < bytes) WriteZeros(stream, bytes - image.Bits.size());
    }
}

void TGKImages::LoadFromFile(const std::string& fileName) {
    LoadContentsFromFile(*this, fileName);
}

void TGKImages::Assign(const TGKImages& source) {
    if (&source == this) return; // clearing first would lose the images being copied
    Clear();
    if (source.Count() == 0) return;
    std::copy(source.Magic, source.Magic + 4, Magic);
    Reserved = source.Reserved;
    Palette = source.Palette;
    // When memory runs out the library stays empty, never half copied.
    FImages = CopyForAssign(source.FImages, "TGKImages", kHeaderEntryBytes);
}

void TGKImageLib::Draw(TGKSurface& canvas, const TPalette& canvasPalette, int X, int Y,
                       int index) const {
    if (index < 0 || index >= Count()) return;
    const TImgHdr& image = FImages.GetImageHeader(index);
    // The image's colours (entry 0 black whatever the palette says) matched to the canvas.
    TPalette colours = FImages.Palette;
    colours[0] = TPaletteEntry{};
    const TColourMap map = MatchColours(colours, canvasPalette);
    const int rowBytes = RowBytes(image.Width);
    std::vector<uint8_t> row(static_cast<size_t>(image.Width));
    for (int y = 0; y < image.Height; ++y) {
        const uint8_t* src = image.Bits.data() + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < image.Width; ++x) row[x] = map[src[x]];
        canvas.WritePixels(X, Y + y, row.data(), image.Width, 1, image.Width);
    }
}

void TGKImageLib::LoadFromFile(const std::string& fileName) {
    LoadKeepingFileName(FImages, fileName, FFileName);
}

void TGKImageLib::Reload() {
    ReloadFromFileName(FImages, FFileName);
}
