#include "assets/Bitmap.h"

#include "assets/PictureDelta.h"
#include "assets/Resources.h"
#include "assets/StreamIO.h"
#include "engine/Exception.h"

#include <cstring>

using stream_io::AppendLe16;
using stream_io::AppendLe32;

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
constexpr int kMaxSide = 1 << 15;

// The field at `at`; a field past the end is a damaged picture.
uint32_t Le32At(std::span<const uint8_t> b, size_t at) {
    if (at + 4 > b.size()) throw EInvalidGraphic();
    return stream_io::Le32(&b[at]);
}
uint16_t Le16At(std::span<const uint8_t> b, size_t at) {
    if (at + 2 > b.size()) throw EInvalidGraphic();
    return stream_io::Le16(&b[at]);
}

size_t StrideOf(int width) {
    return (static_cast<size_t>(width) + 3) & ~size_t{3};
}

} // namespace

void TBitmap::LoadFromBitmapFile(std::span<const uint8_t> file) {
    if (file.size() < kFileHeaderBytes + kInfoHeaderBytes || file[0] != 'B' || file[1] != 'M')
        throw EInvalidGraphic();
    const uint32_t pixelOffset = Le32At(file, 10);
    if (pixelOffset > file.size()) throw EInvalidGraphic();
    LoadDib(file.subspan(kFileHeaderBytes), file.subspan(pixelOffset), false);
}

void TBitmap::LoadFromDib(std::span<const uint8_t> dib) {
    LoadDib(dib, {}, true);
}

void TBitmap::LoadFromResourceName(std::string_view name) {
    const std::span<const uint8_t> bytes = FindResource(name);
    if (!IsPictureDelta(bytes)) return LoadFromDib(bytes);
    TBitmap picture;
    picture.LoadFromDib(FindResource(PictureDeltaBase(bytes)));
    ApplyPictureDelta(bytes, picture.FPixels);
    *this = std::move(picture);
}

void TBitmap::LoadDib(std::span<const uint8_t> dib, std::span<const uint8_t> pixelData,
                      bool pixelsFollowTable) {
    const uint32_t headerSize = Le32At(dib, 0);
    if (headerSize < kInfoHeaderBytes || headerSize > dib.size()) throw EInvalidGraphic();
    const int32_t width = static_cast<int32_t>(Le32At(dib, 4));
    const int32_t rawHeight = static_cast<int32_t>(Le32At(dib, 8));
    const uint16_t bitCount = Le16At(dib, 14);
    const uint32_t compression = Le32At(dib, 16);
    uint32_t colours = Le32At(dib, 32);
    if (Le16At(dib, 12) != 1 || bitCount != 8 || compression != 0) throw EInvalidGraphic();
    if (colours == 0) colours = 256;
    if (colours > 256) throw EInvalidGraphic();
    const bool topDown = rawHeight < 0;
    const int64_t height = topDown ? -int64_t{rawHeight} : rawHeight;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) throw EInvalidGraphic();

    const size_t tableAt = headerSize;
    if (tableAt + colours * 4 > dib.size()) throw EInvalidGraphic();
    TPalette palette{};
    for (uint32_t i = 0; i < colours; ++i) {
        const uint8_t* e = &dib[tableAt + 4 * i];
        palette[i] = {e[2], e[1], e[0], 0};
    }
    if (pixelsFollowTable) pixelData = dib.subspan(tableAt + colours * 4);
    const size_t stride = StrideOf(width);
    if (pixelData.size() < stride * static_cast<size_t>(height - 1) + static_cast<size_t>(width))
        throw EInvalidGraphic();

    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    for (int64_t row = 0; row < height; ++row) {
        const int64_t sourceRow = topDown ? row : height - 1 - row;
        std::memcpy(&pixels[static_cast<size_t>(row) * width],
                    &pixelData[static_cast<size_t>(sourceRow) * stride],
                    static_cast<size_t>(width));
    }
    FWidth = width;
    FHeight = static_cast<int>(height);
    FPalette = palette;
    FPixels = std::move(pixels);
}

std::vector<uint8_t> EncodeDib(int width, int height, const TPalette& palette,
                               std::span<const uint8_t> topDownPixels) {
    const size_t stride = StrideOf(width);
    std::vector<uint8_t> out;
    out.reserve(kInfoHeaderBytes + 1024 + stride * height);
    AppendLe32(out, kInfoHeaderBytes);
    AppendLe32(out, static_cast<uint32_t>(width));
    AppendLe32(out, static_cast<uint32_t>(height));
    AppendLe16(out, 1);
    AppendLe16(out, 8);
    AppendLe32(out, 0);                                      // no compression
    AppendLe32(out, static_cast<uint32_t>(stride * height)); // image size
    AppendLe32(out, 2835);                                   // 72 dpi
    AppendLe32(out, 2835);
    AppendLe32(out, 0); // 0 colours used: all 256
    AppendLe32(out, 0);
    for (const auto& e : palette) {
        out.push_back(e.peBlue);
        out.push_back(e.peGreen);
        out.push_back(e.peRed);
        out.push_back(0);
    }
    for (int row = height - 1; row >= 0; --row) {
        const uint8_t* src = topDownPixels.data() + static_cast<size_t>(row) * width;
        out.insert(out.end(), src, src + width);
        out.insert(out.end(), stride - width, 0);
    }
    return out;
}

std::vector<uint8_t> EncodeBitmapFile(int width, int height, const TPalette& palette,
                                      std::span<const uint8_t> topDownPixels) {
    const std::vector<uint8_t> dib = EncodeDib(width, height, palette, topDownPixels);
    std::vector<uint8_t> out;
    out.reserve(kFileHeaderBytes + dib.size());
    out.push_back('B');
    out.push_back('M');
    AppendLe32(out, static_cast<uint32_t>(kFileHeaderBytes + dib.size()));
    AppendLe32(out, 0);
    AppendLe32(out, static_cast<uint32_t>(kFileHeaderBytes + kInfoHeaderBytes + 1024));
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}
