#include "clips/GifClip.h"

#include "engine/Backend.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace clips {

namespace {

constexpr int kWidth = engine::kScreenWidth;
constexpr int kHeight = engine::kScreenHeight;
// A GIF's delays are whole hundredths of a second, and browsers show none shorter than two:
// 50 frames a second, made from the game's 60 by leaving out every sixth.
constexpr int kDelayHundredths = 2;
constexpr uint32_t kFramesPerKeptFive = 6;

int Append(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

class GifEncoder : public ClipEncoder {
  public:
    explicit GifEncoder(int scale) : FScale(scale) {
        int error = 0;
        FGif = EGifOpen(&FBytes, Append, &error);
        if (!FGif) throw ClipEncodingError(std::string("giflib: ") + GifErrorString(error));
        EGifSetGifVersion(FGif, true);
        FPending.resize(kWidth * kHeight);
        FShown.resize(kWidth * kHeight);
        FLine.resize(kWidth * 2);
    }

    ~GifEncoder() override {
        if (FGif) EGifCloseFile(FGif, nullptr);
    }

    void add(const ClipFrame& frame) override {
        if (frame.number % kFramesPerKeptFive == kFramesPerKeptFive - 1) return;
        // A frame like the one before lengthens it: a still costs nothing.
        if (FHasPending && *frame.palette == FPendingPalette &&
            std::memcmp(frame.pixels, FPending.data(), FPending.size()) == 0) {
            FPendingDelay += kDelayHundredths;
            return;
        }
        flush();
        std::memcpy(FPending.data(), frame.pixels, FPending.size());
        FPendingPalette = *frame.palette;
        FPendingDelay = kDelayHundredths;
        FHasPending = true;
    }

    std::vector<uint8_t> finish() override {
        flush();
        if (!FStarted) throw ClipEncodingError("a clip without frames");
        int error = 0;
        const int closed = EGifCloseFile(FGif, &error);
        FGif = nullptr;
        if (closed != GIF_OK)
            throw ClipEncodingError(std::string("giflib: ") + GifErrorString(error));
        return std::move(FBytes);
    }

  private:
    struct ColourMap {
        ColorMapObject* map;
        explicit ColourMap(const TPalette& palette) {
            GifColorType colours[256];
            for (int i = 0; i < 256; ++i)
                colours[i] = {palette[i].peRed, palette[i].peGreen, palette[i].peBlue};
            map = GifMakeMapObject(256, colours);
        }
        ~ColourMap() { GifFreeMapObject(map); }
    };

    void check(int result) {
        if (result != GIF_OK)
            throw ClipEncodingError(std::string("giflib: ") + GifErrorString(FGif->Error));
    }

    void start() {
        // The first frame's palette is the file's; a frame in other colours (a fade) brings
        // its own. Played again and again, as animations in chats are.
        const ColourMap global(FPendingPalette);
        check(EGifPutScreenDesc(FGif, kWidth * FScale, kHeight * FScale, 8, 0, global.map));
        static const GifByteType kLoop[] = {1, 0, 0};
        check(EGifPutExtensionLeader(FGif, APPLICATION_EXT_FUNC_CODE));
        check(EGifPutExtensionBlock(FGif, 11, "NETSCAPE2.0"));
        check(EGifPutExtensionBlock(FGif, 3, kLoop));
        check(EGifPutExtensionTrailer(FGif));
        FGlobalPalette = FPendingPalette;
        FShownPalette = FPendingPalette;
        FStarted = true;
    }

    void flush() {
        if (!FHasPending) return;
        FHasPending = false;
        const bool first = !FStarted;
        if (first) start();
        // Only the part that changed, unless the colours did: then the whole picture.
        int left = 0, top = 0, right = kWidth, bottom = kHeight;
        if (!first && FPendingPalette == FShownPalette) changedBox(left, top, right, bottom);

        // Within the box, a pixel as it was shown is left transparent where the frame leaves
        // an index unused for it: long runs of one index pack into few LZW codes.
        const int unchanged = first || FPendingPalette != FShownPalette
                                  ? NO_TRANSPARENT_COLOR
                                  : UnusedIndex(left, top, right, bottom);
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.DelayTime = FPendingDelay;
        control.TransparentColor = unchanged;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        check(EGifPutExtension(FGif, GRAPHICS_EXT_FUNC_CODE, 4, extension));
        const bool ownColours = FPendingPalette != FGlobalPalette;
        const ColourMap local(FPendingPalette);
        const int width = (right - left) * FScale;
        check(EGifPutImageDesc(FGif, left * FScale, top * FScale, width, (bottom - top) * FScale,
                               false, ownColours ? local.map : nullptr));
        for (int y = top; y < bottom; ++y) {
            const uint8_t* row = FPending.data() + static_cast<ptrdiff_t>(y) * kWidth + left;
            const uint8_t* shown = FShown.data() + static_cast<ptrdiff_t>(y) * kWidth + left;
            for (int x = 0; x < right - left; ++x) {
                const GifPixelType pixel = unchanged != NO_TRANSPARENT_COLOR && row[x] == shown[x]
                                               ? static_cast<GifPixelType>(unchanged)
                                               : row[x];
                for (int i = 0; i < FScale; ++i) FLine[static_cast<size_t>(x * FScale + i)] = pixel;
            }
            for (int i = 0; i < FScale; ++i) check(EGifPutLine(FGif, FLine.data(), width));
        }
        std::swap(FShown, FPending);
        FShownPalette = FPendingPalette;
    }

    // An index that no changed pixel of the box takes, or none.
    int UnusedIndex(int left, int top, int right, int bottom) const {
        std::array<bool, 256> used{};
        for (int y = top; y < bottom; ++y) {
            const uint8_t* row = FPending.data() + static_cast<ptrdiff_t>(y) * kWidth;
            const uint8_t* shown = FShown.data() + static_cast<ptrdiff_t>(y) * kWidth;
            for (int x = left; x < right; ++x)
                if (row[x] != shown[x]) used[row[x]] = true;
        }
        for (int i = 0; i < 256; ++i)
            if (!used[i]) return i;
        return NO_TRANSPARENT_COLOR;
    }

    // The smallest box holding every pixel that differs from the picture shown; one pixel
    // when none does.
    void changedBox(int& left, int& top, int& right, int& bottom) const {
        left = kWidth, top = kHeight, right = 0, bottom = 0;
        for (int y = 0; y < kHeight; ++y) {
            const uint8_t* now = FPending.data() + static_cast<ptrdiff_t>(y) * kWidth;
            const uint8_t* before = FShown.data() + static_cast<ptrdiff_t>(y) * kWidth;
            if (std::memcmp(now, before, kWidth) == 0) continue;
            top = std::min(top, y);
            bottom = y + 1;
            int x = 0;
            while (now[x] == before[x]) ++x;
            left = std::min(left, x);
            x = kWidth - 1;
            while (now[x] == before[x]) --x;
            right = std::max(right, x + 1);
        }
        if (right == 0) left = top = 0, right = bottom = 1;
    }

    int FScale;
    GifFileType* FGif = nullptr;
    std::vector<uint8_t> FBytes;
    std::vector<uint8_t> FPending, FShown;
    std::vector<GifPixelType> FLine;
    TPalette FPendingPalette{}, FShownPalette{}, FGlobalPalette{};
    int FPendingDelay = 0;
    bool FHasPending = false;
    bool FStarted = false;
};

} // namespace

std::unique_ptr<ClipEncoder> MakeGifEncoder(int scale) {
    return std::make_unique<GifEncoder>(scale);
}

} // namespace clips
