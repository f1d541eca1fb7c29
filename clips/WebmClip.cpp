#include "clips/WebmClip.h"

#include "clips/ClipPicture.h"
#include "clips/WebmWriter.h"
#include "engine/Backend.h"

#include <opus/opus.h>
#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include <algorithm>
#include <cstring>

namespace clips {

namespace {

// What a whole 90-second round may take: well under the 10 MB a chat takes for free.
constexpr unsigned kVideoKilobitsPerSecond[] = {0, 350, 550};
constexpr opus_int32 kSoundBitsPerSecond = 64000;
// Opus codes 20 ms at a time.
constexpr int kSoundPacketSamples = kSoundRate / 50;
// A key frame at least every 4 s: where a player can start or seek.
constexpr unsigned kLongestKeyFrameDistance = 4 * kFramesPerSecond;
// libvpx's fastest real-time setting: with only the changed blocks to code (below), it codes
// the game's sharp pixels well, ten times as fast as the game plays.
constexpr int kVp9Speed = 9;

class WebmEncoder : public ClipEncoder {
  public:
    explicit WebmEncoder(int scale)
        : FScale(scale), FBefore(engine::kScreenWidth * engine::kScreenHeight),
          FChanged(static_cast<size_t>(BlockColumns(scale) * BlockRows(scale))) {
        try {
            open();
        } catch (...) {
            release();
            throw;
        }
    }

    ~WebmEncoder() override { release(); }

    void add(const ClipFrame& frame) override {
        // Only the blocks whose game pixels changed are converted and coded; the others stay
        // as they were, also in the encoder's picture. A new palette (a fade) changes all.
        const bool wholePicture = FFrames == 0 || *frame.palette != FPalette;
        if (wholePicture) {
            FPalette = *frame.palette;
            FYuv = ToYuv(FPalette);
            std::fill(FChanged.begin(), FChanged.end(), uint8_t{1});
        } else {
            MarkChangedBlocks(frame.pixels, FBefore.data(), FScale, FChanged.data());
        }
        std::memcpy(FBefore.data(), frame.pixels, FBefore.size());
        PageToYuv(frame.pixels, FYuv, FScale,
                  {FImage.planes[VPX_PLANE_Y], FImage.planes[VPX_PLANE_U],
                   FImage.planes[VPX_PLANE_V], FImage.stride[VPX_PLANE_Y],
                   FImage.stride[VPX_PLANE_U]},
                  FChanged.data());
        vpx_active_map_t active{FChanged.data(), static_cast<unsigned>(BlockRows(FScale)),
                                static_cast<unsigned>(BlockColumns(FScale))};
        if (vpx_codec_control(&FVideo, VP8E_SET_ACTIVEMAP, &active) != VPX_CODEC_OK)
            throw ClipEncodingError(std::string("libvpx: ") + vpx_codec_error(&FVideo));
        encodeVideo(&FImage);
        ++FFrames;

        FPending.insert(FPending.end(), frame.sound, frame.sound + 2 * kSamplesPerFrame);
        encodeSound(false);
    }

    std::vector<uint8_t> finish() override {
        encodeVideo(nullptr);
        // The look-ahead's samples, and the last packet filled up with silence.
        FPending.resize(FPending.size() + 2 * FPreSkip, 0);
        encodeSound(true);
        return FWriter->finish(static_cast<double>(FFrames) * 1000.0 / kFramesPerSecond);
    }

  private:
    void open() {
        const int scale = FScale;
        const int width = engine::kScreenWidth * scale, height = engine::kScreenHeight * scale;
        vpx_codec_enc_cfg_t config;
        if (vpx_codec_enc_config_default(vpx_codec_vp9_cx(), &config, 0) != VPX_CODEC_OK)
            throw ClipEncodingError("libvpx has no VP9 encoder");
        config.g_w = static_cast<unsigned>(width);
        config.g_h = static_cast<unsigned>(height);
        config.g_timebase = {1, kFramesPerSecond};
        config.g_threads = 1;
        config.g_lag_in_frames = 0;
        config.g_pass = VPX_RC_ONE_PASS;
        config.rc_end_usage = VPX_VBR;
        config.rc_target_bitrate = kVideoKilobitsPerSecond[scale];
        config.kf_mode = VPX_KF_AUTO;
        config.kf_max_dist = kLongestKeyFrameDistance;
        if (vpx_codec_enc_init(&FVideo, vpx_codec_vp9_cx(), &config, 0) != VPX_CODEC_OK)
            throw ClipEncodingError(std::string("libvpx: ") + vpx_codec_error(&FVideo));
        vpx_codec_control(&FVideo, VP8E_SET_CPUUSED, kVp9Speed);
        // The blocks to code are told in an active map, which takes the segments that
        // adaptive quantisation would use.
        vpx_codec_control(&FVideo, VP9E_SET_AQ_MODE, 0);
        vpx_codec_control(&FVideo, VP9E_SET_COLOR_SPACE, VPX_CS_BT_601);
        if (!vpx_img_alloc(&FImage, VPX_IMG_FMT_I420, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 32))
            throw ClipEncodingError("no memory for a picture");

        int error = OPUS_OK;
        FSound = opus_encoder_create(kSoundRate, 2, OPUS_APPLICATION_AUDIO, &error);
        if (error != OPUS_OK)
            throw ClipEncodingError(std::string("libopus: ") + opus_strerror(error));
        opus_encoder_ctl(FSound, OPUS_SET_BITRATE(kSoundBitsPerSecond));
        opus_int32 lookahead = 0;
        opus_encoder_ctl(FSound, OPUS_GET_LOOKAHEAD(&lookahead));
        FPreSkip = static_cast<uint32_t>(lookahead);
        FWriter = std::make_unique<WebmWriter>(width, height, OpusHead(FPreSkip), FPreSkip);
    }

    // What open() made; nothing for what it did not (the structures start zeroed).
    void release() {
        vpx_img_free(&FImage);
        vpx_codec_destroy(&FVideo);
        if (FSound) opus_encoder_destroy(FSound);
        FSound = nullptr;
    }

    static std::vector<uint8_t> OpusHead(uint32_t preSkip) {
        std::vector<uint8_t> head = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 2};
        auto put = [&](uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i) head.push_back(static_cast<uint8_t>(value >> (8 * i)));
        };
        put(preSkip, 2);
        put(kSoundRate, 4); // the rate of the sound that was coded
        put(0, 2);          // no gain
        head.push_back(0);  // mono or stereo, no channel table
        return head;
    }

    void encodeVideo(const vpx_image_t* image) {
        if (vpx_codec_encode(&FVideo, image, FFrames, 1, 0, VPX_DL_REALTIME) != VPX_CODEC_OK)
            throw ClipEncodingError(std::string("libvpx: ") + vpx_codec_error(&FVideo));
        vpx_codec_iter_t iterator = nullptr;
        while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&FVideo, &iterator)) {
            if (packet->kind != VPX_CODEC_CX_FRAME_PKT) continue;
            const auto pts = static_cast<uint64_t>(packet->data.frame.pts);
            FWriter->addVideo(static_cast<const uint8_t*>(packet->data.frame.buf),
                              packet->data.frame.sz, (pts * 1000 + 30) / kFramesPerSecond,
                              (packet->data.frame.flags & VPX_FRAME_IS_KEY) != 0);
        }
    }

    void encodeSound(bool last) {
        constexpr size_t kPacketValues = 2 * kSoundPacketSamples;
        if (last && FPending.size() % kPacketValues != 0)
            FPending.resize((FPending.size() / kPacketValues + 1) * kPacketValues, 0);
        size_t at = 0;
        unsigned char packet[4000];
        for (; at + kPacketValues <= FPending.size(); at += kPacketValues) {
            const opus_int32 bytes = opus_encode(FSound, FPending.data() + at, kSoundPacketSamples,
                                                 packet, sizeof packet);
            if (bytes < 0) throw ClipEncodingError(std::string("libopus: ") + opus_strerror(bytes));
            FWriter->addSound(packet, static_cast<size_t>(bytes), FSoundPackets * 20);
            ++FSoundPackets;
        }
        FPending.erase(FPending.begin(), FPending.begin() + static_cast<ptrdiff_t>(at));
    }

    int FScale;
    vpx_codec_ctx_t FVideo{};
    vpx_image_t FImage{};
    OpusEncoder* FSound = nullptr;
    uint32_t FPreSkip = 0;
    std::unique_ptr<WebmWriter> FWriter;
    TPalette FPalette{};
    YuvPalette FYuv;
    std::vector<uint8_t> FBefore;  // the page of the frame before
    std::vector<uint8_t> FChanged; // the blocks to code, kCodedBlock pixels square
    int64_t FFrames = 0;
    std::vector<int16_t> FPending;
    uint64_t FSoundPackets = 0;
};

} // namespace

std::unique_ptr<ClipEncoder> MakeWebmEncoder(int scale) {
    return std::make_unique<WebmEncoder>(scale);
}

} // namespace clips
