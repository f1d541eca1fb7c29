#include "recording/RecordingCommands.h"

#include "ZandrelVersion.h"
#include "engine/AtomicFile.h"
#include "engine/VirtualKeys.h"
#include "recording/RecordingRules.h"
#include "recording/WatchScreens.h"

#include <cstdio>

namespace recording {

namespace {

constexpr int kFastForward = 4;

// The file's bytes, or false with a line on standard error. A larger file than a recording may
// be is read only far enough to tell.
bool ReadRecordingBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    if (engine::ReadWholeFile(path, bytes, kLargestRecording + 1)) return true;
    std::fprintf(stderr, "zandrel: %s: cannot be read\n", path.c_str());
    return false;
}

} // namespace

int VerifyRecordingFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadRecordingBytes(path, bytes)) return 1;
    const Verdict verdict = CheckRecording(bytes);
    if (!verdict.ok()) {
        std::fprintf(stderr, "zandrel: %s: %s\n", path.c_str(), verdict.error.c_str());
        return 1;
    }
    std::printf("%s\n", ResultJson(verdict.result, kZandrelVersion).c_str());
    return 0;
}

int WatchRecordingFile(const std::string& path, engine::Backend& window, const WatchSetup& watch) {
    std::vector<uint8_t> bytes;
    if (!ReadRecordingBytes(path, bytes)) return 1;
    std::string error;
    const std::optional<Recording> round = ReadRecording(bytes, error);
    if (!round) {
        std::fprintf(stderr, "zandrel: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    ReplaySetup setup;
    setup.output = &window;
    setup.filesFolder = watch.filesFolder;
    setup.fullscreen = watch.fullscreen;
    setup.language = watch.language;
    setup.preferredLanguages = watch.preferredLanguages;
    int speed = 1;
    setup.onFrame = [&window, &speed](PlaybackBackend& playback, const TAAForm&) {
        window.pumpEvents();
        speed = window.isKeyDown(vk::F) ? kFastForward : 1;
        playback.setSpeed(speed);
        if (window.isKeyDown(vk::Escape) || window.isKeyDown(vk::PadB) ||
            window.isKeyDown(vk::PadBack) || window.quitRequested())
            playback.stop();
    };
    setup.drawOver = [&speed](TAAForm& form) { DrawReplayLabel(form, speed); };
    setup.onEnded = ShowReplayEnd;
    const ReplayResult result = ReplayRound(*round, setup);
    if (!result.ok() && result.error != "stopped") {
        std::fprintf(stderr, "zandrel: %s: %s\n", path.c_str(), result.error.c_str());
        return 1;
    }
    return 0;
}

} // namespace recording
