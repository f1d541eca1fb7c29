/*
 * Both commands first read and decode the file through one helper, which prints its own complaint,
 * so the caller only turns an empty result into exit code 1. Verifying then replays without a
 * window and prints JSON. Watching replays through the given window, with a callback on each frame
 * that turns the player's keys into a speed or a stop.
 */
#include "shell/RecordingCommands.h"

#include "ZandrelVersion.h"
#include "platform/AtomicFile.h"
#include "platform/PreferredLanguages.h"
#include "platform/RecordingFile.h"
#include "platform/VirtualKeys.h"
#include "shell/RoundReplay.h"

#include <cstdio>

namespace {

// A recording of a round is a few kilobytes; nothing a round can make comes near this.
constexpr size_t kLargestRecording = 16 << 20;
constexpr int kFastForward = 4;
constexpr int kVirtualKeyF = 'F';

std::optional<platform::Recording> ReadRecording(const std::string& path) {
    std::vector<uint8_t> bytes;
    // Asks for one byte past the limit: a file of exactly 16 MiB passes, and a longer one shows by
    // its size.
    if (!platform::ReadWholeFile(path, bytes, kLargestRecording + 1)) {
        std::fprintf(stderr, "zandrel: %s: cannot be read\n", path.c_str());
        return std::nullopt;
    }
    if (bytes.size() > kLargestRecording) {
        std::fprintf(stderr, "zandrel: %s: too large for a recording\n", path.c_str());
        return std::nullopt;
    }
    std::string error;
    std::optional<platform::Recording> recording =
        platform::DecodeRecording(bytes, kZandrelVersion, error);
    if (!recording) std::fprintf(stderr, "zandrel: %s: %s\n", path.c_str(), error.c_str());
    return recording;
}

} // namespace

int VerifyRecordingFile(const std::string& path) {
    const std::optional<platform::Recording> recording = ReadRecording(path);
    if (!recording) return 1;
    const ReplayResult result = VerifyRound(*recording);
    if (!result.ok()) {
        std::fprintf(stderr, "zandrel: %s: %s\n", path.c_str(), result.error.c_str());
        return 1;
    }
    std::printf("%s\n", ResultJson(result, kZandrelVersion).c_str());
    return 0;
}

int WatchRecordingFile(const std::string& path, platform::Backend& window,
                       const std::string& filesFolder, std::optional<bool> fullscreen,
                       const std::optional<std::string>& language) {
    const std::optional<platform::Recording> recording = ReadRecording(path);
    if (!recording) return 1;
    ReplaySetup setup;
    setup.output = &window;
    setup.filesFolder = filesFolder;
    setup.fullscreen = fullscreen;
    setup.language = language;
    setup.preferredLanguages = platform::PreferredLanguages();
    // Events are pumped before the keys are read, so that the frame acts on their present state.
    // The speed is set anew on every frame, so letting go of F brings it back to 1.
    setup.onFrame = [&window](platform::PlaybackBackend& playback, const TAAForm&) {
        window.pumpEvents();
        playback.setSpeed(window.isKeyDown(kVirtualKeyF) ? kFastForward : 1);
        if (window.isKeyDown(platform::kVirtualKeyEscape) || window.quitRequested()) playback.stop();
    };
    const ReplayResult result = ReplayRound(*recording, setup);
    // A stop asked for by the player comes back as the error "stopped" and counts as a normal end.
    if (!result.ok() && result.error != "stopped") {
        std::fprintf(stderr, "zandrel: %s: %s\n", path.c_str(), result.error.c_str());
        return 1;
    }
    return 0;
}
