#include "clips/ClipReplay.h"

#include "engine/NullBackend.h"
#include "recording/RoundReplay.h"
#include "recording/WatchScreens.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace clips {

namespace {

// Where the replay's pictures and sounds go: the last page presented is kept, every sound is
// mixed; it waits for nothing and hears no one.
class ClipOutput : public engine::NullBackend {
  public:
    void present(const uint8_t* pixels, int pitch, const TPalette& palette) override {
        for (int y = 0; y < engine::kScreenHeight; ++y)
            std::memcpy(page.data() + static_cast<size_t>(y) * engine::kScreenWidth,
                        pixels + static_cast<ptrdiff_t>(y) * pitch, engine::kScreenWidth);
        this->palette = palette;
    }
    void createSoundBuffers(const std::vector<engine::SoundData>& sounds) override {
        mixer.load(sounds);
    }
    void playFromStart(int index) override { mixer.play(index); }
    void stopSounds() override { mixer.stopAll(); }

    std::vector<uint8_t> page = std::vector<uint8_t>(engine::kScreenWidth * engine::kScreenHeight);
    TPalette palette{};
    ClipMixer mixer;
};

} // namespace

ClipReplaySetup ReplaySetupFor(const ClipOptions& options, const recording::WatchSetup& words) {
    // From the frame on the screen at --from, to the last frame that begins before --to.
    const auto frameAt = [](uint32_t milliseconds, bool roundUp) {
        return static_cast<uint32_t>(
            (uint64_t{milliseconds} * kFramesPerSecond + (roundUp ? 999 : 0)) / 1000);
    };
    ClipReplaySetup setup;
    if (options.fromMs) setup.firstFrame = frameAt(*options.fromMs, false);
    if (options.toMs) setup.endFrame = frameAt(*options.toMs, true);
    setup.label = options.label;
    setup.words = words;
    return setup;
}

ClipReplayResult ReplayForClip(const recording::Recording& round, const ClipReplaySetup& setup,
                               const std::function<void(const ClipFrame&)>& frame) {
    ClipOutput output;
    std::array<int16_t, 2 * kSamplesPerFrame> sound{};
    ClipReplayResult result;
    uint32_t number = 0;

    recording::ReplaySetup replay;
    replay.output = &output;
    replay.filesFolder = setup.words.filesFolder;
    replay.language = setup.words.language;
    replay.preferredLanguages = setup.words.preferredLanguages;
    // The page of a frame is presented before the frame is told: take it then, with the sounds
    // started since the one before.
    replay.onFrame = [&](recording::PlaybackBackend& playback, const TAAForm&) {
        output.mixer.mixFrame(sound.data());
        if (number >= setup.firstFrame) {
            frame({number, output.page.data(), &output.palette, sound.data()});
            ++result.framesDone;
        }
        ++number;
        if (number >= setup.endFrame || (setup.cancelled && setup.cancelled())) playback.stop();
    };
    if (setup.label) replay.drawOver = [](TAAForm& form) { recording::DrawReplayLabel(form, {}); };
    const recording::ReplayResult replayed = recording::ReplayRound(round, replay);
    const bool cut = replayed.error == "stopped" && number >= setup.endFrame;
    if (!replayed.ok() && !cut)
        result.error = replayed.error == "stopped" ? "cancelled" : replayed.error;
    else if (result.framesDone == 0)
        result.error = "the round ends before the clip begins";
    return result;
}

} // namespace clips
