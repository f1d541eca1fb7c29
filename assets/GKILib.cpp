#include "assets/GKILib.h"

#include "assets/StreamIO.h"
#include "platform/Exception.h"

#include <cctype>
#include <fstream>
#include <limits>

using namespace stream_io;

namespace {

// Limits for streams whose length cannot be asked (pipes); a seekable stream is held to its
// real size instead.
constexpr int64_t kMaxImagesUnsized = 1 << 16;
constexpr int64_t kMaxImageBytesUnsized = int64_t{64} << 20;
constexpr int32_t kMaxSide = 1 << 24;

bool SameLetters(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

void TGKImages::Clear() { FImages.clear(); }

void TGKImages::Add(TImgHdr image) { FImages.push_back(std::move(image)); }

void TGKImages::LoadFromStream(std::istream& stream) {
    Clear();
    uint8_t header[kHeaderBytes];
    ReadExact(stream, header, sizeof header);
    if (!SameLetters(reinterpret_cast<const char*>(header), "IL10", 4))
        throw Exception("Not a valid Image Library File");
    const auto le32 = [&](size_t at) {
        return static_cast<int32_t>(header[at] | (header[at + 1] << 8) | (header[at + 2] << 16) |
                                    (static_cast<uint32_t>(header[at + 3]) << 24));
    };
    const int32_t count = le32(4);
    int64_t remaining = Remaining(stream);

    // A damaged count must not make us allocate more than the stream could ever fill.
    const int64_t maxCount = remaining >= 0 ? remaining / static_cast<int64_t>(kRecordBytes) : kMaxImagesUnsized;
    if (count < 0 || count > maxCount) throw Exception("TGKImage: GemMem Failed for FImages");

    std::vector<TImgHdr> images;
    images.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        TImgHdr image;
        image.Width = ReadInt32(stream);
        image.Height = ReadInt32(stream);
        image.Name = ReadShortString(stream, kNameCapacity);
        if (remaining >= 0) remaining -= kRecordBytes;
        const int64_t maxBytes = remaining >= 0 ? remaining : kMaxImageBytesUnsized;
        const bool sizeValid = image.Width >= 0 && image.Height >= 0 && image.Width <= kMaxSide;
        const int64_t bytes = sizeValid ? int64_t{RowBytes(image.Width)} * image.Height : -1;
        if (bytes < 0 || bytes > maxBytes) throw Exception("TGKImage: GemMem Failed for ImgHdr.Bits");
        image.Bits.resize(static_cast<size_t>(bytes));
        ReadExact(stream, image.Bits.data(), image.Bits.size());
        if (remaining >= 0) remaining -= bytes;
        images.push_back(std::move(image));
    }
    std::copy(header, header + 4, Magic);
    Reserved = le32(8);
    for (int i = 0; i < 256; ++i)
        Palette[i] = {header[12 + 4 * i], header[13 + 4 * i], header[14 + 4 * i], header[15 + 4 * i]};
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
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        Clear();
        throw EInOutError("Cannot open file \"" + fileName + "\"");
    }
    LoadFromStream(file);
}

void TGKImages::Assign(const TGKImages& source) {
    Clear();
    if (source.Count() == 0) return;
    std::copy(source.Magic, source.Magic + 4, Magic);
    Reserved = source.Reserved;
    Palette = source.Palette;
    FImages = source.FImages;
}

void TGKImageLib::Draw(TGKSurface& canvas, const TPalette& canvasPalette, int X, int Y,
                       int index) const {
    if (index < 0 || index >= Count()) return;
    const TImgHdr& image = FImages.GetImageHeader(index);
    // The image's colours (entry 0 black whatever the palette says) matched to the canvas.
    uint8_t map[256];
    for (int c = 0; c < 256; ++c) {
        const TPaletteEntry colour = c == 0 ? TPaletteEntry{} : FImages.Palette[c];
        int best = 0, bestDistance = std::numeric_limits<int>::max();
        for (int i = 0; i < 256 && bestDistance > 0; ++i) {
            const int dr = canvasPalette[i].peRed - colour.peRed;
            const int dg = canvasPalette[i].peGreen - colour.peGreen;
            const int db = canvasPalette[i].peBlue - colour.peBlue;
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) { bestDistance = distance; best = i; }
        }
        map[c] = static_cast<uint8_t>(best);
    }
    const int rowBytes = RowBytes(image.Width);
    std::vector<uint8_t> row(static_cast<size_t>(image.Width));
    for (int y = 0; y < image.Height; ++y) {
        const uint8_t* src = image.Bits.data() + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < image.Width; ++x) row[x] = map[src[x]];
        canvas.WritePixels(X, Y + y, row.data(), image.Width, 1, image.Width);
    }
}

void TGKImageLib::LoadFromFile(const std::string& fileName) {
    FFileName.clear();
    FImages.LoadFromFile(fileName);
    FFileName = fileName;
}

void TGKImageLib::Reload() {
    if (FFileName.empty()) throw Exception("LoadFromFile must be called first");
    FImages.LoadFromFile(FFileName);
}
