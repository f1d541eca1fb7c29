#include "assets/PictureDelta.h"

#include "assets/StreamIO.h"
#include "engine/Exception.h"

#include <algorithm>

namespace {

constexpr uint8_t kMagic[4] = {'Z', 'D', 'L', 'T'};
// A run of kept pixels shorter than this costs more as two counts than as replaced bytes.
constexpr size_t kShortestKeptRun = 3;

class Reader {
  public:
    explicit Reader(std::span<const uint8_t> bytes) : FBytes(bytes) {}

    uint8_t Byte() {
        if (FAt >= FBytes.size()) throw EInvalidGraphic();
        return FBytes[FAt++];
    }
    std::span<const uint8_t> Bytes(size_t count) {
        if (count > FBytes.size() - FAt) throw EInvalidGraphic();
        const std::span<const uint8_t> bytes = FBytes.subspan(FAt, count);
        FAt += count;
        return bytes;
    }
    uint32_t Le32() { return stream_io::Le32(Bytes(4).data()); }
    uint32_t Count() {
        uint32_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const uint8_t byte = Byte();
            if (shift == 28 && byte > 0x0F) throw EInvalidGraphic(); // more than 32 bits
            value |= uint32_t{byte & 0x7Fu} << shift;
            if (!(byte & 0x80)) return value;
        }
        throw EInvalidGraphic();
    }
    bool AtEnd() const { return FAt == FBytes.size(); }

  private:
    std::span<const uint8_t> FBytes;
    size_t FAt = 0;
};

// The header up to the pixel count; returns the base name.
std::string ReadHeader(Reader& reader) {
    if (!IsPictureDelta(reader.Bytes(sizeof kMagic))) throw EInvalidGraphic();
    const std::span<const uint8_t> name = reader.Bytes(reader.Byte());
    return {name.begin(), name.end()};
}

void PutCount(std::vector<uint8_t>& out, size_t count) {
    do {
        const auto low = static_cast<uint8_t>(count & 0x7F);
        count >>= 7;
        out.push_back(count ? low | 0x80 : low);
    } while (count);
}

} // namespace

bool IsPictureDelta(std::span<const uint8_t> bytes) {
    return bytes.size() >= sizeof kMagic &&
           std::equal(kMagic, kMagic + sizeof kMagic, bytes.begin());
}

std::string PictureDeltaBase(std::span<const uint8_t> delta) {
    Reader reader(delta);
    return ReadHeader(reader);
}

void ApplyPictureDelta(std::span<const uint8_t> delta, std::vector<uint8_t>& pixels) {
    Reader reader(delta);
    ReadHeader(reader);
    if (reader.Le32() != pixels.size()) throw EInvalidGraphic();
    size_t at = 0;
    while (at < pixels.size()) {
        const size_t kept = reader.Count();
        if (kept > pixels.size() - at) throw EInvalidGraphic();
        at += kept;
        const size_t replaced = reader.Count();
        if (replaced > pixels.size() - at) throw EInvalidGraphic();
        const std::span<const uint8_t> indices = reader.Bytes(replaced);
        std::copy(indices.begin(), indices.end(), pixels.begin() + static_cast<ptrdiff_t>(at));
        at += replaced;
    }
    if (!reader.AtEnd()) throw EInvalidGraphic();
}

std::vector<uint8_t> EncodePictureDelta(std::string_view baseName,
                                        std::span<const uint8_t> basePixels,
                                        std::span<const uint8_t> pixels) {
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    out.push_back(static_cast<uint8_t>(baseName.size()));
    out.insert(out.end(), baseName.begin(), baseName.end());
    stream_io::AppendLe32(out, static_cast<uint32_t>(pixels.size()));

    const auto same = [&](size_t i) { return basePixels[i] == pixels[i]; };
    size_t at = 0;
    while (at < pixels.size()) {
        const size_t runStart = at;
        while (at < pixels.size() && same(at)) ++at;
        const size_t kept = at - runStart;
        const size_t replacedStart = at;
        // Replaced pixels up to the next run of kept ones long enough to pay for its counts.
        while (at < pixels.size()) {
            size_t sameAhead = 0;
            while (at + sameAhead < pixels.size() && same(at + sameAhead) &&
                   sameAhead < kShortestKeptRun)
                ++sameAhead;
            if (sameAhead == kShortestKeptRun || at + sameAhead == pixels.size()) break;
            at += sameAhead + 1;
        }
        PutCount(out, kept);
        PutCount(out, at - replacedStart);
        out.insert(out.end(), pixels.begin() + static_cast<ptrdiff_t>(replacedStart),
                   pixels.begin() + static_cast<ptrdiff_t>(at));
    }
    return out;
}
