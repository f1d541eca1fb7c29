/*
 * Turns the replayed frames into an animated WebP, one call at a time. The constructor sets up
 * libwebp and allocates a single picture, which add overwrites with each frame and passes to the
 * animation encoder. Times are derived from the count of frames added so far, and finish uses the
 * same count to close the last frame before assembling the file. Any failure of the library is
 * thrown as ClipEncodingError.
 */
#include "clips/WebpClip.h"

#include "clips/ClipPicture.h"
#include "engine/Backend.h"

#include <webp/encode.h>
#include <webp/mux.h>

namespace clips {

namespace {

// Rounds to the nearest millisecond: at 60 frames a second, frames 1, 2 and 3 start at 17, 33 and
// 50. Working from the count keeps rounding errors from adding up.
int TimestampMs(uint64_t frames) {
    return static_cast<int>((frames * 1000 + kFramesPerSecond / 2) / kFramesPerSecond);
}

class WebpEncoder : public ClipEncoder {
  public:
    explicit WebpEncoder(int scale) : FScale(scale) {
        WebPAnimEncoderOptions options;
        if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&FConfig) ||
            !WebPPictureInit(&FPicture))
            throw ClipEncodingError("libwebp: a version this build does not know");
        options.anim_params.loop_count = 0; // again and again
        // A key frame every few seconds, where a viewer may join.
        options.kmax = 4 * kFramesPerSecond;
        // libwebp wants the smallest key frame distance above half the largest: 121 for 240.
        options.kmin = options.kmax / 2 + 1;
        FConfig.lossless = 1;
        // Keeps the colour values even under fully transparent pixels.
        FConfig.exact = 1;
        // Little lossless effort: a clip of ten seconds packs to less than half of what the
        // fastest setting makes, in less than twice its time; more effort gains little.
        FConfig.method = 1;
        // With lossless set this is packing effort, not picture quality.
        FConfig.quality = 25;
        // Must be set before WebPPictureAlloc, which chooses between ARGB and YUV planes by it.
        FPicture.use_argb = 1;
        FPicture.width = engine::kScreenWidth * scale;
        FPicture.height = engine::kScreenHeight * scale;
        if (!WebPPictureAlloc(&FPicture)) throw ClipEncodingError("no memory for a picture");
        FEncoder = WebPAnimEncoderNew(FPicture.width, FPicture.height, &options);
        if (!FEncoder) {
            // The destructor does not run when a constructor throws, so the picture is freed here.
            WebPPictureFree(&FPicture);
            throw ClipEncodingError("libwebp: the animation encoder did not start");
        }
    }

    ~WebpEncoder() override {
        WebPAnimEncoderDelete(FEncoder);
        WebPPictureFree(&FPicture);
    }

    void add(const ClipFrame& frame) override {
        PageToArgb(frame.pixels, *frame.palette, FScale, FPicture.argb, FPicture.argb_stride);
        if (!WebPAnimEncoderAdd(FEncoder, &FPicture, TimestampMs(FFrames), &FConfig))
            throw ClipEncodingError(std::string("libwebp: ") + WebPAnimEncoderGetError(FEncoder));
        ++FFrames;
    }

    std::vector<uint8_t> finish() override {
        WebPData file;
        WebPDataInit(&file);
        // The null frame only gives the end time, from which the last frame gets its duration.
        if (!WebPAnimEncoderAdd(FEncoder, nullptr, TimestampMs(FFrames), nullptr) ||
            !WebPAnimEncoderAssemble(FEncoder, &file))
            throw ClipEncodingError(std::string("libwebp: ") + WebPAnimEncoderGetError(FEncoder));
        // Copied out first, because WebPDataClear frees the library's buffer.
        std::vector<uint8_t> bytes(file.bytes, file.bytes + file.size);
        WebPDataClear(&file);
        return bytes;
    }

  private:
    int FScale;
    WebPConfig FConfig;
    WebPPicture FPicture;
    WebPAnimEncoder* FEncoder = nullptr;
    uint64_t FFrames = 0;
};

} // namespace

std::unique_ptr<ClipEncoder> MakeWebpEncoder(int scale) {
    return std::make_unique<WebpEncoder>(scale);
}

} // namespace clips
