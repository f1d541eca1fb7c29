// Clips of the kept round, made as --clip makes them and read back as a player would: their
// streams, frames, length and size with FFmpeg, their first picture against the replay's own
// frame (within VP9's loss; exact for GIF and WebP), and the sound in step with the pictures.
#include "ClipReader.h"
#include "ZandrelVersion.h"
#include "clips/ClipCommand.h"
#include "clips/ClipPicture.h"
#include "engine/Backend.h"
#include "recording/RecordingFile.h"
#include "support/GameFixture.h"
#include "support/KeptRound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

using testing_support::TempDir;

constexpr int kWidth = engine::kScreenWidth;
constexpr int kHeight = engine::kScreenHeight;

recording::Recording KeptRound() {
    std::string error;
    return recording::DecodeRecording(testing_support::KeptRoundBytes(), kZandrelVersion, error)
        .value();
}

// The frames of the kept round from 1 s to 4 s: past the round's opening fade, with the first
// shot's sound at 1.92 s.
ClipOptions ThreeSeconds(ClipOptions::Format format) {
    ClipOptions options;
    options.format = format;
    options.fromMs = 1000;
    options.toMs = 4000;
    return options;
}
constexpr uint32_t kFirstFrame = 60;
constexpr uint32_t kFrames = 180;

// The frame as the replay drew it, through its palette, at the clip's scale: 8-bit RGB.
std::vector<uint8_t> ReplayedPicture(uint32_t number, int scale) {
    clips::ClipReplaySetup setup;
    setup.firstFrame = number;
    setup.endFrame = number + 1;
    std::vector<uint32_t> argb(static_cast<size_t>(kWidth * scale * kHeight * scale));
    clips::ReplayForClip(KeptRound(), setup, [&](const clips::ClipFrame& frame) {
        clips::PageToArgb(frame.pixels, *frame.palette, scale, argb.data(), kWidth * scale);
    });
    std::vector<uint8_t> rgb;
    for (const uint32_t pixel : argb)
        rgb.insert(rgb.end(), {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                               static_cast<uint8_t>(pixel)});
    return rgb;
}

double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double squares = 0;
    for (size_t i = 0; i < a.size(); ++i) squares += (a[i] - b[i]) * (a[i] - b[i]);
    return 10 * std::log10(255.0 * 255.0 * static_cast<double>(a.size()) / squares);
}

class KeptRoundClip : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing_support::ClipReaderAvailable())
            GTEST_SKIP() << "ffprobe and ffmpeg (Debian's ffmpeg) read the clips back";
    }

    std::filesystem::path Make(const ClipOptions& options, const char* name) {
        const clips::MadeClip made = clips::MakeClip(KeptRound(), options, {});
        EXPECT_TRUE(made.ok()) << made.error;
        EXPECT_EQ(made.frames, kFrames);
        const std::filesystem::path path = folder.path() / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(made.bytes.data()),
                   static_cast<std::streamsize>(made.bytes.size()));
        return path;
    }

    TempDir folder;
};

} // namespace

TEST_F(KeptRoundClip, WebmIsVp9AndOpusOfThePartAskedPixelDoubled) {
    const std::filesystem::path clip = Make(ThreeSeconds(ClipOptions::Format::WebM), "a.webm");
    auto streams = testing_support::ProbeClip(clip);
    ASSERT_EQ(streams.size(), 3u) << "a video and a sound stream";
    EXPECT_EQ(streams[-1]["format_name"], "matroska,webm");
    EXPECT_NEAR(std::stod(streams[-1]["duration"]), 3.0, 0.03);
    EXPECT_EQ(streams[0]["codec_name"], "vp9");
    EXPECT_EQ(streams[0]["width"], "1280");
    EXPECT_EQ(streams[0]["height"], "960");
    EXPECT_EQ(streams[0]["nb_read_frames"], std::to_string(kFrames));
    EXPECT_EQ(streams[0]["avg_frame_rate"], "60/1");
    EXPECT_EQ(streams[1]["codec_name"], "opus");
    EXPECT_EQ(streams[1]["sample_rate"], "48000");
    EXPECT_EQ(streams[1]["channels"], "2");
    // A whole 90-second round fits a chat's 10 MB; three seconds that open on a key frame
    // take at most their share and a half.
    EXPECT_LT(std::filesystem::file_size(clip), 10'000'000u * 3 / 90 * 3 / 2);

    const std::vector<uint8_t> decoded =
        testing_support::ClipFirstPicture(clip, 2 * kWidth, 2 * kHeight);
    ASSERT_FALSE(decoded.empty());
    // VP9's loss at a chat's bit rate keeps the first picture above 29 dB; with red and blue
    // mixed up, or the video's colour range or matrix another than the track says, it falls
    // far below.
    const std::vector<uint8_t> replayed = ReplayedPicture(kFirstFrame, 2);
    EXPECT_GT(Psnr(decoded, replayed), 29.0);
    std::vector<uint8_t> swapped = replayed;
    for (size_t i = 0; i < swapped.size(); i += 3) std::swap(swapped[i], swapped[i + 2]);
    EXPECT_LT(Psnr(decoded, swapped), 20.0);
}

// A sound starts with the picture of the frame the game played it in: the first shot's, at
// frame 115 of the round, is heard within a frame of its picture in the decoded clip.
TEST_F(KeptRoundClip, WebmSoundStartsWithItsPicture) {
    const std::filesystem::path clip = Make(ThreeSeconds(ClipOptions::Format::WebM), "a.webm");
    const std::vector<int16_t> sound = testing_support::ClipSound(clip);
    ASSERT_GT(sound.size(), size_t{2 * clips::kSoundRate});
    size_t onset = 0;
    while (onset < sound.size() && std::abs(sound[onset]) < 1000) ++onset;
    const double heard = static_cast<double>(onset / 2) / clips::kSoundRate;
    const double shown = (115.0 - kFirstFrame) / clips::kFramesPerSecond;
    EXPECT_NEAR(heard, shown, 1.0 / clips::kFramesPerSecond);
}

TEST_F(KeptRoundClip, GifKeepsFiveFramesOfSixInTheGamesOwnColours) {
    const std::filesystem::path clip = Make(ThreeSeconds(ClipOptions::Format::Gif), "a.gif");
    auto streams = testing_support::ProbeClip(clip);
    EXPECT_EQ(streams[0]["codec_name"], "gif");
    EXPECT_EQ(streams[0]["width"], "640");
    EXPECT_EQ(streams[0]["height"], "480");
    EXPECT_NEAR(std::stod(streams[-1]["duration"]), 3.0, 0.001);
    // Every frame lasts a fiftieth of a second, or a multiple where the picture stood still.
    const std::vector<double> times = testing_support::ClipFrameTimes(clip);
    ASSERT_FALSE(times.empty());
    EXPECT_LE(times.size(), size_t{kFrames * 5 / 6});
    for (const double time : times) EXPECT_NEAR(std::fmod(time + 1e-6, 0.02), 0.0, 1e-5) << time;
    EXPECT_EQ(testing_support::ClipFirstPicture(clip, kWidth, kHeight),
              ReplayedPicture(kFirstFrame, 1));
}

TEST_F(KeptRoundClip, WebpIsLosslessAtTheGamesFrameRate) {
    ClipOptions options = ThreeSeconds(ClipOptions::Format::WebP);
    options.scale = 2;
    const std::optional<testing_support::WebpAnimation> clip =
        testing_support::ReadWebpAnimation(Make(options, "a.webp"));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->width, 2 * kWidth);
    EXPECT_EQ(clip->height, 2 * kHeight);
    ASSERT_EQ(clip->endsMs.size(), size_t{kFrames});
    EXPECT_EQ(clip->endsMs.back(), 3000);
    EXPECT_EQ(clip->endsMs[59], 1000);
    EXPECT_EQ(clip->firstPicture, ReplayedPicture(kFirstFrame, 2));
}
